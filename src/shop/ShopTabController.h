// The tabs of a shop screen: when a shop opens, one tab per rarity of that shop (the car shop: its fronts and
// rears tabs), the tab of the stored selection shown first; a tapped tab becomes the active one. Tells the screen
// and the buttons which tab is shown, and whether any tab has something to buy.
#pragma once
#include <map>
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "vehicles/ItemData.h"

namespace QuorvelSDKSlim::Shop {

class ShopTab;

class ShopTabController : public engine::Behaviour {
public:
    /// Another tab became the active one.
    static inline engine::Event<ShopTab*> OnSelectionChanged;
    /// Some tab shows its badge (true) or none does (false).
    static inline engine::Event<bool> OnUpdateNotification;

    ShopTab* ActiveTab() const { return m_ActiveTab.Get(); }
    /// The tabs in use, in widget order.
    const std::vector<engine::Ref<ShopTab>>& TabsInUse() const { return m_InUse; }
    /// Makes the tab the active one (nothing when it already is).
    void SelectTab(ShopTab* i_Tab);

    void OnEnable() override;
    void OnDisable() override;
    /// Collects every tab below, inactive ones included.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<ShopTabController>& f);

private:
    void onShopOpen(eItemType i_Type);
    void onTabSelect(ShopTab* i_Tab);
    void onNotificationStateChanged(ShopTab* i_Tab);

    std::map<eItemRarity, engine::Ref<ShopTab>> m_Tabs;
    std::vector<engine::Ref<ShopTab>> m_AllTabs;
    std::vector<engine::Ref<ShopTab>> m_InUse;
    engine::Ref<ShopTab> m_ActiveTab;
};

} // namespace QuorvelSDKSlim::Shop
