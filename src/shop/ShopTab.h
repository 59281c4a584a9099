// One tab of a shop screen: a rarity of the open shop (or, in the car shop, the fronts or the rears), its caption
// and colours, and a badge when it has something to buy. A tap asks the tab controller to show it.
#pragma once
#include <string>
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "vehicles/ItemData.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace QuorvelSDKSlim::Shop {

struct UniqueTabData;

class ShopTab : public engine::Behaviour {
public:
    /// The tab was tapped.
    static inline engine::Event<ShopTab*> OnSelect;
    /// The tab's badge appeared or went.
    static inline engine::Event<ShopTab*> OnNotificationStateChanged;

    /// Caption of a car-shop tab.
    std::string m_TabName;
    bool m_IsCarShop = false;
    /// A car-shop tab lists the fronts (true) or the rears (false).
    bool m_IsFront = true;

    /// Lists the rarity's items of the open shop (a car-shop tab: the Common fronts or rears), inactive look,
    /// badge brought up to date, button usable.
    void Initialize(eItemRarity i_Rarity);
    void Activate(bool i_Animate);
    void Deactivate(bool i_Animate);

    bool IsActive() const { return m_IsActive; }
    bool IsShowNotification() const { return m_IsShowNotification; }
    eItemRarity TabRarity() const { return m_TabRarity; }
    /// The shop the tab's items come from.
    eItemType ItemType() const { return m_ItemType; }
    const std::vector<const ItemData*>& Items() const { return m_Items; }
    /// The settings of the tab's rarity.
    const UniqueTabData& TabData() const;
    void SetInteractable(bool i_Value);

    void OnEnable() override;
    void OnDisable() override;
    /// Binds the button and panel image on the tab, its "Label" text and the optional badge "Notification".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<ShopTab>& f);

private:
    void onClick() { OnSelect.Raise(this); }
    void updateNotificationState();
    void onCoinsChanged(int) { updateNotificationState(); }
    void onUnlockItem(const ItemData&);
    void onUnlockRandomItem() { SetInteractable(false); }
    void applyColors();

    eItemRarity m_TabRarity = eItemRarity::Common;
    eItemType m_ItemType = eItemType::Skin;
    std::vector<const ItemData*> m_Items;
    bool m_IsActive = false;
    bool m_IsShowNotification = false;
    engine::Ref<engine::Button> m_TabButton;
    engine::Ref<engine::Image> m_TabPanel;
    engine::Ref<engine::Text> m_TabText;
    engine::Ref<engine::GameObject> m_Notification;
};

} // namespace QuorvelSDKSlim::Shop
