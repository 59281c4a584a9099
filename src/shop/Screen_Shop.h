// The shop screen "Screen_Shop": one shop as tabs over a grid of cells. It shows the tab the tab controller
// picks, frames the shown selection, plays the random unlock the buttons paid for (a highlight sequence ending in
// the unlock), and counts a watched video towards the previewed video item. Opened by ShopManager::OpenShop.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "menus/MenuScreenBase.h"
#include "vehicles/ItemData.h"

namespace engine {
class Button;
} // namespace engine

namespace QuorvelSDKSlim::Shop {

class ShopItem;
class ShopTab;
class ShopTabController;
class ShopButtonsController;

class Screen_Shop : public MenuScreenBase {
public:
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Whether the tab belongs to this screen (both shop screens hear every tab's events).
    bool OwnsTab(const ShopTab* i_Tab) const;
    ShopTab* ActiveTab() const { return m_ActiveTab.Get(); }
    /// Shows the tab's items in the cells (nothing when it already shows them or the tab is another screen's).
    void ShowTab(ShopTab* i_Tab);
    /// Some shown cell holds a random-unlock candidate (locked, Random, its level reached).
    bool HasRandomCandidate() const;
    bool IsUnlockRunning() const { return m_IsUnlockRunning; }
    const std::vector<int>& UnlockSequence() const { return m_UnlockSequenceList; }
    const std::vector<engine::Ref<ShopItem>>& Cells() const { return m_ShopItems; }
    ShopTabController* TabController() const { return m_TabController.Get(); }
    ShopButtonsController* Buttons() const { return m_Buttons.Get(); }
    engine::Button* CloseButton() const { return m_CloseButton.Get(); }

    static void Reflect(engine::FieldList<Screen_Shop>& f);

protected:
    void onSelectionChanged(ShopTab* i_Tab) { ShowTab(i_Tab); }
    void onSelectItem(const ItemData& i_Item);
    void onUnlockItem(const ItemData& i_Item);
    void onUnlockRandomItem();
    void onUnlockSelectedItem();
    void playStep(int i_Step);
    void finishUnlock();
    void onClose() { Close(); }
    void collectShownItems();

    std::vector<engine::Ref<ShopItem>> m_ShopItems;
    engine::Ref<engine::Button> m_CloseButton;
    engine::Ref<ShopTabController> m_TabController;
    engine::Ref<ShopButtonsController> m_Buttons;
    engine::Ref<ShopTab> m_ActiveTab;
    engine::Ref<ShopItem> m_SelectedItem;
    std::vector<int> m_UnlockSequenceList;
    std::vector<const ItemData*> m_DummyCellItems;
    bool m_IsUnlockRunning = false;
};

} // namespace QuorvelSDKSlim::Shop
