/*
 * Keeps the player's chosen item per type, answers questions about the catalogue and raises the
 * static events that cells and buttons listen to. Items and settings come from ShopConfig, coins
 * and level from StorageManager, and the chosen index from ProgressStore under the type's name. A
 * tap arrives as ClickItem and then perhaps as SelectItem, either as a preview, which is only
 * announced, or as a choice, which is stored first. ResetSelection takes a preview back by
 * announcing the stored item again.
 */
#include "shop/ShopManager.h"

#include <climits>
#include <utility>

#include "core/ConfigFields.h"
#include "engine/core/Random.h"
#include "engine/platform/KeyValueStore.h"
#include "menus/MenuManager.h"
#include "storage/ProgressStore.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Shop {

namespace {

// The getters below return references, so a type without a shop needs empty lists that outlive the
// call.
const std::vector<ItemData> kNoItemList;
const std::vector<const ItemData*> kNoItemPointers;
const std::vector<eItemRarity> kNoRarities;

int CurrentLevel() { return StorageManager::Instance()->CurrentLevel(); }

} // namespace

void ShopManager::OnAwakeEvent() { (void)ShopConfig::Instance(); }

const ShopsData& ShopManager::ShopData() const { return ShopConfig::Instance()->Shops; }

const ShopSettings& ShopManager::Settings() const { return ShopConfig::Instance()->ShopSettings; }

int ShopManager::CoinsAmount() const { return StorageManager::Instance()->CoinsAmount(); }

void ShopManager::SetCoinsAmount(int i_Value) { StorageManager::Instance()->SetCoinsAmount(i_Value); }

void ShopManager::OpenShop(eItemType i_Type) {
    // Set before the screen opens, because listeners may call ResetSelection, which reads it.
    m_ActiveShop = i_Type;
    if (MenuManager* menus = MenuManager::Instance()) menus->OpenMenuScreen(kShopScreen);
    // Raised after the screen is opened, so listeners that subscribe while it opens can hear it.
    // The open event goes ahead of the selection because the buttons forget their previous item on
    // it.
    OnShopOpen.Raise(i_Type);
    OnSelectItem.Raise(GetSelectedItem(i_Type));
}

void ShopManager::OpenCarShop(eItemType i_Type) {
    m_ActiveShop = i_Type;
    if (MenuManager* menus = MenuManager::Instance()) menus->OpenMenuScreen(kCarShopScreen);
    OnShopOpen.Raise(i_Type);
    OnSelectItem.Raise(GetSelectedItem(i_Type));
}

void ShopManager::CloseShop(eItemType i_Type) {
    m_ActiveShop = i_Type;
    CloseShop();
    OnShopClose.Raise(i_Type);
}

// Closes the screen without raising OnShopClose; the overload that takes a type adds the event.
void ShopManager::CloseShop() {
    if (MenuManager* menus = MenuManager::Instance()) menus->CloseMenuScreen(kShopScreen);
}

void ShopManager::SelectItem(const ItemData& i_Item, bool i_IsPossible) {
    m_IsPossibleElementSelected = i_IsPossible;
    if (!i_IsPossible) {
        // Compared before the new index is stored; afterwards every choice would match itself and
        // close the shop.
        if (GetSelectedItem(m_ActiveShop).Name == i_Item.Name && Settings().General.IsCloseShopOnClickingSelectedItem)
            CloseShop();
        ProgressStore::Get().SetInt(ItemTypeName(i_Item.ItemType), i_Item.Index);
    }
    // Comes after the store is written, so a listener that calls GetSelectedItem gets the new
    // choice.
    OnSelectItem.Raise(i_Item);
}

void ShopManager::ResetSelection() {
    if (!m_IsPossibleElementSelected) return;
    // Cleared before the event, since the buttons answer it by calling ResetSelection again; the
    // second call then returns at the top.
    m_IsPossibleElementSelected = false;
    OnSelectItem.Raise(GetSelectedItem(m_ActiveShop));
}

void ShopManager::ClickItem(const ItemData& i_Item) { OnClickItem.Raise(i_Item); }

// The item is unlocked before anyone is told, and the last step makes it the stored choice, so a
// newly won item is selected straight away.
void ShopManager::UnlockItem(const ItemData& i_Item) {
    i_Item.UnlockItem();
    OnUnlockItem.Raise(i_Item);
    SelectItem(i_Item, false);
}

// The type needs at least one item, because the fallback returns the front of the list. With 10
// items a stored 9 is returned as it is, while a stored 12 is replaced by 0. A type never chosen
// before reads as 0 too.
const ItemData& ShopManager::GetSelectedItem(eItemType i_Type) {
    const std::vector<ItemData>& items = GetItems(i_Type);
    const std::string_view key = ItemTypeName(i_Type);
    const int64_t stored = ProgressStore::Get().GetInt(key, 0);
    if (stored >= 0 && stored < int64_t(items.size())) return items[size_t(stored)];
    // The catalogue lost items since the value was stored: the car falls back to the first item, which is always
    // unlocked, and the store is mended so the choice stays consistent.
    ProgressStore::Get().SetInt(key, 0);
    return items.front();
}

const ShopData* ShopManager::GetShopData(eItemType i_Type) const {
    const auto& shops = ShopData().ShopData;
    auto it = shops.find(i_Type);
    return it == shops.end() ? nullptr : &it->second;
}

const std::vector<ItemData>& ShopManager::GetItems(eItemType i_Type) const {
    // The word `class` is required: inside a member function the plain name finds the method
    // ShopData and not the type.
    const class ShopData* shop = GetShopData(i_Type);
    return shop ? shop->Items() : kNoItemList;
}

const std::vector<const ItemData*>& ShopManager::GetItemsByRarity(eItemType i_Type, eItemRarity i_Rarity) const {
    const class ShopData* shop = GetShopData(i_Type);
    return shop ? shop->GetItemsByRarity(i_Rarity) : kNoItemPointers;
}

const std::vector<eItemRarity>& ShopManager::GetUsedRarity(eItemType i_Type) const {
    const class ShopData* shop = GetShopData(i_Type);
    return shop ? shop->UsedRarity() : kNoRarities;
}

std::vector<std::string> ShopManager::GetItemNames(eItemType i_Type) const {
    std::vector<std::string> names;
    for (const ItemData& item : GetItems(i_Type)) names.push_back(item.Name);
    return names;
}

bool ShopManager::IsShopItemExist(eItemType i_Type) const { return GetShopData(i_Type) != nullptr; }

// Finds the item, across all shops, whose required level is nearest at or above `i_Level`. With
// items at levels 3, 5 and 8, level 4 gives gaps of -1, 1 and 4, so the item at 5 wins. On a tie
// the first one found stays; with nothing left above, the result is null.
const ItemData* ShopManager::GetItemToFill(int i_Level) const {
    const ItemData* best = nullptr;
    int bestGap = INT_MAX;
    for (const auto& [type, shop] : ShopData().ShopData)
        for (const ItemData& item : shop.Items()) {
            const int gap = item.RequiredLevel - i_Level;
            if (gap >= 0 && gap < bestGap) best = &item, bestGap = gap;
        }
    return best;
}

// The counterpart strictly below `i_Level`: with items at 3, 5 and 8, level 5 gives the item at 3,
// since a gap of 0 belongs to GetItemToFill.
const ItemData* ShopManager::GetPreviousItemToFill(int i_Level) const {
    const ItemData* best = nullptr;
    int bestGap = INT_MAX;
    for (const auto& [type, shop] : ShopData().ShopData)
        for (const ItemData& item : shop.Items()) {
            const int gap = i_Level - item.RequiredLevel;
            if (gap > 0 && gap < bestGap) best = &item, bestGap = gap;
        }
    return best;
}

// Counts from the level before the current one: at level 5 the search starts at 4, so an item that
// needs level 4 is still found.
const ItemData* ShopManager::GetCurrentItemToFill() const { return GetItemToFill(CurrentLevel() - 1); }

const ItemData* ShopManager::GetPreviousItemToFill() const { return GetPreviousItemToFill(CurrentLevel() - 1); }

// The one rule for what a draw may win, shared by the purchase check and the sequence builder. An
// item whose required level equals the current level qualifies.
bool ShopManager::IsRandomCandidate(const ItemData& i_Item, int i_CurrentLevel) {
    return i_Item.UnlockMethod == eItemUnlockMethod::Random && i_Item.RequiredLevel <= i_CurrentLevel &&
           !i_Item.IsUnlocked();
}

bool ShopManager::HasSomethingToBuy(const std::vector<const ItemData*>& i_Items, int i_Cost) const {
    if (CoinsAmount() < i_Cost) return false;
    const int level = CurrentLevel();
    for (const ItemData* item : i_Items)
        if (item && IsRandomCandidate(*item, level)) return true;
    return false;
}

// Each rarity is checked against its own price. With 250 coins, a finished rarity costing 200 and
// an unfinished one costing 500, the answer is false.
bool ShopManager::HasSomethingToBuy(eItemType i_Type) const {
    for (eItemRarity rarity : GetUsedRarity(i_Type))
        if (HasSomethingToBuy(GetItemsByRarity(i_Type, rarity), ShopData().ShopTabData.Get(rarity).RandomSkinCost))
            return true;
    return false;
}

// Fills `o_Sequence` with cell indices, not items, and never the same cell twice in a row. With
// candidates in cells 1 and 4 the steps alternate, such as 1, 4, 1. If cell 4 is the only
// candidate, the second step finds nothing and the result is just 4, however long a sequence was
// asked for. Without candidates it stays empty.
void ShopManager::BuildUnlockSequence(const std::vector<const ItemData*>& i_Cells, int i_Length, int i_CurrentLevel,
                                      std::vector<int>& o_Sequence) {
    o_Sequence.clear();
    std::vector<int> order(i_Cells.size());
    int previous = -1;
    for (int step = 0; step < i_Length; ++step) {
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        // A Fisher-Yates shuffle from the back: a cell drawn from the first n moves to slot n - 1.
        // Taking the first candidate in shuffled order gives each one the same chance, wherever
        // the locked cells lie.
        for (int n = int(order.size()); n >= 2; --n)
            std::swap(order[size_t(engine::Random::Range(0, n))], order[size_t(n - 1)]);
        int pick = -1;
        for (int cell : order) {
            const ItemData* item = i_Cells[size_t(cell)];
            if (cell != previous && item && IsRandomCandidate(*item, i_CurrentLevel)) {
                pick = cell;
                break;
            }
        }
        if (pick < 0) break;
        o_Sequence.push_back(pick);
        previous = pick;
    }
}

// Works on the items directly and raises no event, so cells on show keep their old state until
// they are updated. The stored choice is not touched either.
void ShopManager::LockAllItems(eItemType i_Type) const {
    for (const ItemData& item : GetItems(i_Type)) item.LockItem();
}

void ShopManager::UnlockAllItems(eItemType i_Type) const {
    for (const ItemData& item : GetItems(i_Type)) item.UnlockItem();
}

void ShopManager::Reflect(engine::FieldList<ShopManager>& f) { (void)f; }

} // namespace QuorvelSDKSlim::Shop
