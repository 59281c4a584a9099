// The shop service: opens the shop screens, stores selections and unlocks, previews locked items, answers the
// catalogue's lookups (level rewards, something to buy) and builds the random-unlock sequence.
#pragma once
#include <string>
#include <vector>

#include "core/ReflectFwd.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "shop/ShopsData.h"

namespace QuorvelSDKSlim::Shop {

class ShopManager : public Singleton<ShopManager> {
public:
    static constexpr const char* kShopScreen = "Screen_Shop";
    static constexpr const char* kCarShopScreen = "CarShopScreen";

    /// An item becomes the shown selection (stored or previewed).
    static inline engine::Event<const ItemData&> OnSelectItem;
    static inline engine::Event<const ItemData&> OnUnlockItem;
    /// A shop cell was tapped (raised by the cell).
    static inline engine::Event<const ItemData&> OnClickItem;
    static inline engine::Event<eItemType> OnShopOpen;
    static inline engine::Event<eItemType> OnShopClose;

    /// Reads the shop asset at wake, so a bad catalogue stops the game at start.
    void OnAwakeEvent() override;

    const ShopsData& ShopData() const;
    const ShopSettings& Settings() const;
    int CoinsAmount() const;
    void SetCoinsAmount(int i_Value);

    void OpenShop(eItemType i_Type);
    void OpenCarShop(eItemType i_Type);
    void CloseShop(eItemType i_Type);
    /// Closes "Screen_Shop" without an event.
    void CloseShop();

    /// Shows an item; a possible (previewed) selection is not stored. Choosing the stored item again closes
    /// "Screen_Shop" when the settings say so.
    void SelectItem(const ItemData& i_Item, bool i_IsPossible);
    /// Ends a preview: the stored selection of the active shop is shown again.
    void ResetSelection();
    void ClickItem(const ItemData& i_Item);
    /// Stores the item as unlocked, raises OnUnlockItem, then selects (and stores) it.
    void UnlockItem(const ItemData& i_Item);

    /// The stored selection of a type. A stored index outside the list is replaced by the first item (stored).
    const ItemData& GetSelectedItem(eItemType i_Type);
    const ItemData& SelectedItem() { return GetSelectedItem(m_ActiveShop); }
    const class ShopData* GetShopData(eItemType i_Type) const;
    const std::vector<ItemData>& GetItems(eItemType i_Type) const;
    const std::vector<ItemData>& GetCurrentItems() const { return GetItems(m_ActiveShop); }
    /// The items of that rarity in list order, which is also `Order` ascending.
    const std::vector<const ItemData*>& GetItemsByRarity(eItemType i_Type, eItemRarity i_Rarity) const;
    const std::vector<const ItemData*>& GetCurrentItemsByRarity(eItemRarity i_Rarity) const {
        return GetItemsByRarity(m_ActiveShop, i_Rarity);
    }
    const std::vector<const ItemData*>& GetCurrentItemsByRarityAndShopType(eItemType i_Type,
                                                                           eItemRarity i_Rarity) const {
        return GetItemsByRarity(i_Type, i_Rarity);
    }
    const std::vector<eItemRarity>& GetUsedRarity(eItemType i_Type) const;
    const std::vector<eItemRarity>& GetCurrentUsedRarity() const { return GetUsedRarity(m_ActiveShop); }
    std::vector<std::string> GetItemNames(eItemType i_Type) const;
    bool IsShopItemExist(eItemType i_Type) const;

    /// Over every shop and item in catalogue order: the item with the smallest RequiredLevel − level ≥ 0, the first
    /// met on a tie; null when none qualifies.
    const ItemData* GetItemToFill(int i_Level) const;
    /// The item with the smallest level − RequiredLevel > 0, the first met on a tie; null when none qualifies.
    const ItemData* GetPreviousItemToFill(int i_Level) const;
    /// Both for the level just won (CurrentLevel − 1).
    const ItemData* GetCurrentItemToFill() const;
    const ItemData* GetPreviousItemToFill() const;

    /// Something to buy: one of the items is locked, Random and reached (RequiredLevel ≤ CurrentLevel), and the coins
    /// cover the cost.
    bool HasSomethingToBuy(const std::vector<const ItemData*>& i_Items, int i_Cost) const;
    /// The same over every used rarity of a shop, each with its own RandomSkinCost.
    bool HasSomethingToBuy(eItemType i_Type) const;
    /// A random-unlock candidate: locked, Random, RequiredLevel ≤ CurrentLevel.
    static bool IsRandomCandidate(const ItemData& i_Item, int i_CurrentLevel);
    /// The random-unlock sequence over the shown items (null entries are empty cells): up to `i_Length` times,
    /// shuffle a copy (Fisher–Yates through the scene's random source) and take its first candidate other than the
    /// previous pick. Writes indexes into `i_Cells`; empty when there is no candidate.
    static void BuildUnlockSequence(const std::vector<const ItemData*>& i_Cells, int i_Length, int i_CurrentLevel,
                                    std::vector<int>& o_Sequence);

    void LockAllItems(eItemType i_Type) const;
    void UnlockAllItems(eItemType i_Type) const;

    eItemType ActiveShop() const { return m_ActiveShop; }
    /// The car shop's tabs switch the shop its selections and previews belong to (fronts or rears).
    void SetActiveShop(eItemType i_Type) { m_ActiveShop = i_Type; }
    bool IsPossibleElementSelected() const { return m_IsPossibleElementSelected; }

    static void Reflect(engine::FieldList<ShopManager>& f);

private:
    eItemType m_ActiveShop = eItemType::Skin;
    bool m_IsPossibleElementSelected = false;
};

} // namespace QuorvelSDKSlim::Shop
