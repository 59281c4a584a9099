// The shop screen "Screen_Shop": one shop as rarity tabs over a grid of cells, the random unlock for coins with its
// highlight sequence, and a close button. Opened by ShopManager::OpenShop.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "menus/MenuScreenBase.h"
#include "vehicles/ItemData.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace QuorvelSDKSlim::Shop {

class ShopItem;

class Screen_Shop : public MenuScreenBase {
public:
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shows the items of a rarity of the active shop in the cells (the first cells' worth).
    void ShowTab(eItemRarity i_Rarity);
    eItemRarity ActiveRarity() const { return m_ActiveRarity; }
    /// Pays the active tab's price and plays the random unlock; nothing without the coins or without a candidate.
    void UnlockCashRandom();
    bool IsUnlockRunning() const { return m_IsUnlockRunning; }
    const std::vector<int>& UnlockSequence() const { return m_UnlockSequenceList; }
    const std::vector<engine::Ref<ShopItem>>& Cells() const { return m_ShopItems; }

    static void Reflect(engine::FieldList<Screen_Shop>& f);

protected:
    void onShopOpen(eItemType i_Type);
    void onSelectItem(const ItemData& i_Item);
    void onUnlockItem(const ItemData& i_Item);
    void onCoinsChanged(int i_Coins);
    void refreshButtons();
    void playStep(int i_Step);
    void onTab0() { onTab(0); }
    void onTab1() { onTab(1); }
    void onTab2() { onTab(2); }
    void onTab(size_t i_Tab);
    void onClose() { Close(); }

    std::vector<engine::Ref<ShopItem>> m_ShopItems;
    engine::Ref<engine::Button> m_CloseButton;
    engine::Ref<engine::Button> m_UnlockCashRandomButton;
    engine::Ref<engine::Text> m_RandomSkinCostText;
    std::vector<engine::Ref<engine::Button>> m_TabButtons;
    std::vector<eItemRarity> m_TabRarities;
    std::vector<int> m_UnlockSequenceList;
    std::vector<const ItemData*> m_DummyCellItems;
    eItemRarity m_ActiveRarity = eItemRarity::Common;
    bool m_IsUnlockRunning = false;
};

} // namespace QuorvelSDKSlim::Shop
