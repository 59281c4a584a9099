/*
 * Runs a shop screen: fills its cells from the active tab, marks the selected item and plays the
 * random draw. ShowTab hands the tab's items to the cells, and selections and unlocks come back
 * through ShopManager's events. A draw is a list of cell indices that playStep walks with timed
 * calls until finishUnlock unlocks the last one. While it runs, m_IsUnlockRunning is set and the
 * cells and close button are blocked; OnDisable completes a draw that is still running.
 */
#include "shop/Screen_Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Button.h"
#include "shop/ShopButtonsController.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "shop/ShopTab.h"
#include "shop/ShopTabController.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Shop {

void Screen_Shop::SetRefs(engine::SetRefsContext& i_Context) {
    MenuScreenBase::SetRefs(i_Context);
    std::vector<ShopItem*> cells;
    GetComponentsInChildren(cells, true);
    // The order found here is the cells' numbering, which ShowTab and the draw sequence both rely
    // on.
    m_ShopItems.assign(cells.begin(), cells.end());
    m_CloseButton = i_Context.Require<engine::Button>(GetGameObject(), "CloseButton");
    m_TabController = GetComponentInChildren<ShopTabController>(true);
    if (!m_TabController) i_Context.AddError("shop screen \"" + Name() + "\" has no ShopTabController below it");
    m_Buttons = GetComponentInChildren<ShopButtonsController>(true);
    if (!m_Buttons) i_Context.AddError("shop screen \"" + Name() + "\" has no ShopButtonsController below it");
}

void Screen_Shop::OnEnable() {
    ShopManager::OnSelectItem.Subscribe(this, &Screen_Shop::onSelectItem);
    ShopManager::OnUnlockItem.Subscribe(this, &Screen_Shop::onUnlockItem);
    ShopButtonsController::OnUnlockRandomItem.Subscribe(this, &Screen_Shop::onUnlockRandomItem);
    ShopButtonsController::OnUnlockSelectedItem.Subscribe(this, &Screen_Shop::onUnlockSelectedItem);
    ShopTabController::OnSelectionChanged.Subscribe(this, &Screen_Shop::onSelectionChanged);
    if (auto* b = m_CloseButton.Get()) {
        b->OnClick.Subscribe(this, &Screen_Shop::onClose);
        // A draw completed in OnDisable ends after onUnlockItem was unsubscribed, so the button
        // could still be blocked from that time.
        b->SetInteractable(true);
    }
}

void Screen_Shop::OnDisable() {
    ShopManager::OnSelectItem.Unsubscribe(this, &Screen_Shop::onSelectItem);
    ShopManager::OnUnlockItem.Unsubscribe(this, &Screen_Shop::onUnlockItem);
    ShopButtonsController::OnUnlockRandomItem.Unsubscribe(this, &Screen_Shop::onUnlockRandomItem);
    ShopButtonsController::OnUnlockSelectedItem.Unsubscribe(this, &Screen_Shop::onUnlockSelectedItem);
    ShopTabController::OnSelectionChanged.Unsubscribe(this, &Screen_Shop::onSelectionChanged);
    if (auto* b = m_CloseButton.Get()) b->OnClick.Unsubscribe(this, &Screen_Shop::onClose);
    // A draw cut short by a close (a game reset) still ends with its unlock: it is already paid for.
    if (m_IsUnlockRunning) {
        // The waiting step is cancelled first, or it could go on with a draw that has already
        // ended.
        CancelInvoke("UnlockStep");
        finishUnlock();
    }
    // A preview ends with the screen, so the preview models and the cells show the stored choice next time.
    if (ShopManager* shop = ShopManager::Instance()) shop->ResetSelection();
    // Without this, ShowTab would take the same tab for already shown at the next opening and
    // leave the cells unfilled.
    m_ActiveTab = {};
}

bool Screen_Shop::OwnsTab(const ShopTab* i_Tab) const {
    if (!i_Tab || !m_TabController) return false;
    for (const auto& tab : m_TabController->TabsInUse())
        if (tab.Get() == i_Tab) return true;
    return false;
}

void Screen_Shop::ShowTab(ShopTab* i_Tab) {
    // Turns away tabs that are not in use on this screen, and a tab that is already shown.
    if (!OwnsTab(i_Tab) || m_ActiveTab.Get() == i_Tab) return;
    ShopManager* shop = ShopManager::Instance();
    m_ActiveTab = i_Tab;
    // A car-shop tab switches between the fronts and the rears: its selections and previews are that shop's.
    if (shop->ActiveShop() != i_Tab->ItemType()) {
        shop->ResetSelection();
        shop->SetActiveShop(i_Tab->ItemType());
    }
    const auto& items = i_Tab->Items();
    // Cells beyond the tab's items are given null: with 9 cells and 7 items, cells 7 and 8 get
    // none.
    for (size_t i = 0; i < m_ShopItems.size(); ++i)
        if (ShopItem* cell = m_ShopItems[i].Get()) cell->Initialize(i < items.size() ? items[i] : nullptr, int(i));
    // Called directly once the cells hold their new items, since a selection marked earlier would
    // have been matched against the old ones.
    onSelectItem(shop->GetSelectedItem(i_Tab->ItemType()));
}

void Screen_Shop::collectShownItems() {
    m_DummyCellItems.clear();
    for (const auto& ref : m_ShopItems) {
        const ShopItem* cell = ref.Get();
        // Hidden or empty cells add null instead of being left out, so position i in this list is
        // still cell i, and the sequence's indices fit m_ShopItems.
        m_DummyCellItems.push_back(cell && cell->GetGameObject()->ActiveSelf() ? cell->Item() : nullptr);
    }
}

// Looks at the same cells that collectShownItems offers to a draw: active ones that hold an item.
bool Screen_Shop::HasRandomCandidate() const {
    const int level = StorageManager::Instance()->CurrentLevel();
    for (const auto& ref : m_ShopItems)
        if (const ShopItem* cell = ref.Get(); cell && cell->GetGameObject()->ActiveSelf() && cell->Item() &&
                                              ShopManager::IsRandomCandidate(*cell->Item(), level))
            return true;
    return false;
}

void Screen_Shop::onSelectItem(const ItemData& i_Item) {
    if (ShopItem* previous = m_SelectedItem.Get()) previous->Deselect();
    // Cleared before the search, so an item that no cell holds leaves nothing selected.
    m_SelectedItem = {};
    for (auto& ref : m_ShopItems)
        if (ShopItem* cell = ref.Get();
            cell && cell->Item() && cell->Item()->ItemType == i_Item.ItemType && cell->Item()->Name == i_Item.Name) {
            // The second argument is false for as long as a draw runs.
            cell->Select(false, !m_IsUnlockRunning);
            m_SelectedItem = cell;
            return;
        }
}

void Screen_Shop::onUnlockItem(const ItemData& i_Item) {
    for (auto& ref : m_ShopItems)
        if (ShopItem* cell = ref.Get();
            cell && cell->Item() && cell->Item()->ItemType == i_Item.ItemType && cell->Item()->Index == i_Item.Index) {
            cell->UpdateState();
            break;
        }
    // Outside the loop, so the button is given back even when no cell of this tab holds the item.
    if (auto* close = m_CloseButton.Get()) close->SetInteractable(true);
}

void Screen_Shop::onUnlockSelectedItem() {
    ShopItem* cell = m_SelectedItem.Get();
    if (!cell || !cell->Item()) return;
    const ItemData& item = *cell->Item();
    // True means that the item can be unlocked now.
    if (item.OnAdWatched()) {
        ShopManager::Instance()->UnlockItem(item);
        return;
    }
    // Not there yet: the cell counts the video, and the item stays the one previewed.
    cell->UpdateState();
    ShopManager::Instance()->SelectItem(item, true);
}

void Screen_Shop::onUnlockRandomItem() {
    // A second draw would overwrite the sequence that the waiting step still reads.
    if (m_IsUnlockRunning || !m_ActiveTab) return;
    ShopManager* shop = ShopManager::Instance();
    collectShownItems();
    ShopManager::BuildUnlockSequence(m_DummyCellItems, shop->Settings().RandomUnlock.SequenceLength,
                                     StorageManager::Instance()->CurrentLevel(), m_UnlockSequenceList);
    // The buttons never pay for a draw without a candidate; should one come anyway, input stays as it was.
    if (m_UnlockSequenceList.empty()) return;
    m_IsUnlockRunning = true;
    for (auto& ref : m_ShopItems)
        if (ShopItem* cell = ref.Get()) cell->DisableClick();
    if (auto* close = m_CloseButton.Get()) close->SetInteractable(false);
    playStep(0);
}

// Shows one step, waits, and calls itself for the next. With three entries, steps 0, 1 and 2 each
// mark a cell and clear it after their delay; step 3 is past the end and finishes the draw.
void Screen_Shop::playStep(int i_Step) {
    if (i_Step >= int(m_UnlockSequenceList.size())) {
        finishUnlock();
        return;
    }
    ShopManager* shop = ShopManager::Instance();
    ShopItem* cell = m_ShopItems[size_t(m_UnlockSequenceList[size_t(i_Step)])].Get();
    if (cell && cell->Item()) shop->SelectItem(*cell->Item(), true);
    if (cell) {
        // Comes after SelectItem, so this call has the last word on how the cell looks.
        cell->Select(true);
        cell->PunchScale(shop->Settings().Tweens.PunchOnUnlockSelect);
    }
    // OnDisable cancels by this name, so the two must stay the same.
    Invoke("UnlockStep", shop->Settings().RandomUnlock.Delay.Evaluate(i_Step), [this, i_Step] {
        if (ShopItem* c = m_ShopItems[size_t(m_UnlockSequenceList[size_t(i_Step)])].Get()) c->Deselect();
        playStep(i_Step + 1);
    });
}

void Screen_Shop::finishUnlock() {
    // Cleared before UnlockItem, so whatever reacts to the unlock finds the draw over.
    m_IsUnlockRunning = false;
    for (auto& ref : m_ShopItems)
        if (ShopItem* cell = ref.Get()) cell->EnableClick();
    // The last entry is the item won. The list cannot be empty here, because onUnlockRandomItem
    // returns on an empty sequence before it sets m_IsUnlockRunning.
    ShopItem* last = m_ShopItems[size_t(m_UnlockSequenceList.back())].Get();
    if (!last || !last->Item()) return;
    ShopManager::Instance()->UnlockItem(*last->Item());
    last->PunchScale(ShopManager::Instance()->Settings().Tweens.PunchOnUnlock);
}

} // namespace QuorvelSDKSlim::Shop
