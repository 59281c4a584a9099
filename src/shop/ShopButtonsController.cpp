/*
 * Decides which unlock buttons are visible and which can be pressed, and turns presses and
 * finished videos into events for the screen. Tab and item events move it between the random
 * offers (Idle) and the offer for one previewed video item (RV). The state setters choose what is
 * visible, while refreshButtons compares coins with the price and chooses what is pressable.
 * Prices and rewards are read from the active tab on each use, so a tab of this screen has to
 * arrive before the offers mean anything.
 */
#include "shop/ShopButtonsController.h"

#include <string>

#include "collectables/CollectableSender.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shop/Screen_Shop.h"
#include "shop/ShopManager.h"
#include "shop/ShopTab.h"
#include "shop/ShopTabController.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton_RV.h"

namespace QuorvelSDKSlim::Shop {

namespace {
// Switches the whole game object rather than the component, and skips a reference that is not
// bound.
template <class T> void Show(const engine::Ref<T>& i_Ref, bool i_Value) {
    if (T* c = i_Ref.Get()) c->GetGameObject()->SetActive(i_Value);
}
} // namespace

// The events of the managers and tabs are static and outlive the screen, so each subscription here
// needs its partner in OnDisable. A handler added to one side only would go on running for a
// closed screen.
void ShopButtonsController::OnEnable() {
    ShopManager::OnSelectItem.Subscribe(this, &ShopButtonsController::onSelectItem);
    ShopManager::OnClickItem.Subscribe(this, &ShopButtonsController::onClickItem);
    ShopManager::OnUnlockItem.Subscribe(this, &ShopButtonsController::onUnlockItem);
    ShopManager::OnShopOpen.Subscribe(this, &ShopButtonsController::onShopOpen);
    ShopTabController::OnSelectionChanged.Subscribe(this, &ShopButtonsController::onSelectionChanged);
    StorageManager::OnCoinsAmountChanged.Subscribe(this, &ShopButtonsController::onCoinsChanged);
    if (auto* b = m_UnlockCashRandomButton.Get())
        b->OnClick.Subscribe(this, &ShopButtonsController::onUnlockCashRandom);
    if (auto* b = m_LoseFocusButton.Get()) b->OnClick.Subscribe(this, &ShopButtonsController::onLoseFocus);
    setupVideoButtons();
    // This touches no button: the layout comes from setIdleState once the first tab is announced.
    m_State = eState::Idle;
}

void ShopButtonsController::OnDisable() {
    ShopManager::OnSelectItem.Unsubscribe(this, &ShopButtonsController::onSelectItem);
    ShopManager::OnClickItem.Unsubscribe(this, &ShopButtonsController::onClickItem);
    ShopManager::OnUnlockItem.Unsubscribe(this, &ShopButtonsController::onUnlockItem);
    ShopManager::OnShopOpen.Unsubscribe(this, &ShopButtonsController::onShopOpen);
    ShopTabController::OnSelectionChanged.Unsubscribe(this, &ShopButtonsController::onSelectionChanged);
    StorageManager::OnCoinsAmountChanged.Unsubscribe(this, &ShopButtonsController::onCoinsChanged);
    if (auto* b = m_UnlockCashRandomButton.Get())
        b->OnClick.Unsubscribe(this, &ShopButtonsController::onUnlockCashRandom);
    if (auto* b = m_LoseFocusButton.Get()) b->OnClick.Unsubscribe(this, &ShopButtonsController::onLoseFocus);
    // The next opening sets the video buttons up afresh.
    for (ExtendedButton_RV* b : {m_RVCashButton.Get(), m_RVUnlockRandomButton.Get(), m_RVUnlockButton.Get()})
        if (b) b->ResetState();
    // Without a tab refreshButtons returns at once, so coins that land after the screen has closed
    // change no button.
    m_ActiveShopTab = {};
}

// The call result is ignored because nothing is granted before the success callback. Only the
// previewed item's button also reacts to a failure, by refreshing the buttons.
void ShopButtonsController::setupVideoButtons() {
    const auto ignore = [](eRewardVideoCallResult) {};
    if (auto* b = m_RVUnlockRandomButton.Get())
        b->Setup(
            ignore, [this] { onRVRandomSuccess(); }, {}, kPlacement);
    if (auto* b = m_RVCashButton.Get())
        b->Setup(
            ignore, [this] { onRVCashSuccess(); }, {}, kPlacement);
    if (auto* b = m_RVUnlockButton.Get())
        b->Setup(
            ignore, [this] { onRVUnlockSuccess(); }, [this] { onRVUnlockFailed(); }, kPlacement);
}

// Returns 0 without a tab, which any purse could pay, so onUnlockCashRandom and refreshButtons
// check the tab themselves.
int ShopButtonsController::randomCost() const {
    const ShopTab* tab = m_ActiveShopTab.Get();
    return tab ? tab->TabData().RandomSkinCost : 0;
}

// Zero means that the tab gives no coins for a video; setIdleState then offers the random unlock
// for a video instead.
int ShopButtonsController::cashPerRV() const {
    const ShopTab* tab = m_ActiveShopTab.Get();
    return tab ? tab->TabData().CashPerRV() : 0;
}

void ShopButtonsController::onSelectionChanged(ShopTab* i_Tab) {
    if (!m_Screen || !m_Screen->OwnsTab(i_Tab)) return;
    // The offers depend on the cells, so the screen shows the tab first, whichever of us hears of it first.
    m_Screen->ShowTab(i_Tab);
    // Stored before the next lines, because both amounts are read through the tab.
    m_ActiveShopTab = i_Tab;
    if (auto* sender = m_CoinSender.Get()) sender->Set(cashPerRV());
    if (auto* text = m_RVCashText.Get()) text->SetText(std::to_string(cashPerRV()));
    if (auto* text = m_RandomSkinCostText.Get()) text->SetText(std::to_string(randomCost()));
    // Visibility first, then interactability. This also ends a preview left over from the previous
    // tab.
    setIdleState();
    refreshButtons();
}

// May be entered again from within itself: setIdleState can end a preview, which announces the
// stored item through this same event.
void ShopButtonsController::onSelectItem(const ItemData& i_Item) {
    if (!m_ActiveShopTab) return;
    if (i_Item.IsUnlocked()) {
        setIdleState();
    } else if (i_Item.UnlockMethod == eItemUnlockMethod::WatchAD) {
        // A second tap on the previewed video item takes the offer away again.
        if (m_PreviousSelectedItem == &i_Item && m_State == eState::RV)
            setIdleState();
        else
            setRVState();
    }
    // Written last, since the nested event may just have put the stored item here. Tapping one
    // video item three times gives offer, no offer, offer: on the third tap the item still
    // matches, but the state is Idle.
    m_PreviousSelectedItem = &i_Item;
}

// Ends a preview when the tapped item cannot be previewed itself, for example one that needs level
// 5 while the player is at level 4. A reached video item is left to onSelectItem, which follows
// because the cell reports the click before the selection.
void ShopButtonsController::onClickItem(const ItemData& i_Item) {
    if (i_Item.IsUnlocked()) return;
    if (i_Item.UnlockMethod == eItemUnlockMethod::Random ||
        StorageManager::Instance()->CurrentLevel() < i_Item.RequiredLevel)
        setIdleState();
}

void ShopButtonsController::onUnlockCashRandom() {
    ShopManager* shop = ShopManager::Instance();
    // Read once, so the amount checked is the amount paid. With 500 coins and a cost of 500 the
    // draw goes ahead and leaves 0.
    const int cost = randomCost();
    if (!m_ActiveShopTab || shop->CoinsAmount() < cost) return;
    // Coins are never taken for a draw with nothing to win.
    if (!m_Screen || !m_Screen->HasRandomCandidate()) return;
    disableRandomButtons();
    shop->SetCoinsAmount(shop->CoinsAmount() - cost);
    OnUnlockRandomItem.Raise();
}

// The video was the payment, so coins and price play no part here.
void ShopButtonsController::onRVRandomSuccess() {
    disableRandomButtons();
    OnUnlockRandomItem.Raise();
}

void ShopButtonsController::onRVCashSuccess() {
    disableRandomButtons();
    // The callback runs after this method has returned, so it holds a reference it can ask again
    // instead of a bare `this`, which could dangle by then. The amount was handed to the sender in
    // onSelectionChanged.
    const engine::Ref<ShopButtonsController> self(this);
    if (auto* sender = m_CoinSender.Get()) {
        // The coins are credited as they land on the counter.
        sender->Send([self] {
            if (ShopButtonsController* buttons = self.Get()) buttons->refreshButtons();
        });
    } else {
        StorageManager::Instance()->SetCoinsAmount(StorageManager::Instance()->CoinsAmount() + cashPerRV());
        refreshButtons();
    }
}

void ShopButtonsController::onRVUnlockSuccess() {
    disableRandomButtons();
    // Raised before the refresh, so the buttons are judged after the screen has heard of the
    // video.
    OnUnlockSelectedItem.Raise();
    refreshButtons();
}

// Shows one of the two video offers and never both: with 50 coins per video the cash button
// appears, with 0 the random unlock does.
void ShopButtonsController::setIdleState() {
    const bool cash = cashPerRV() != 0;
    Show(m_RVCashButton, cash);
    Show(m_RVUnlockRandomButton, !cash);
    Show(m_UnlockCashRandomButton, true);
    Show(m_RVUnlockButton, false);
    // Set before ResetSelection, which may lead back into this method through onSelectItem. The
    // second pass goes no deeper, because the manager clears its preview flag before it raises the
    // event.
    m_State = eState::Idle;
    ShopManager::Instance()->ResetSelection();
    // Has to come last, as the lines above show the random offers without asking whether anything
    // can be won.
    hideIfNothing();
}

void ShopButtonsController::setRVState() {
    Show(m_RVCashButton, false);
    Show(m_RVUnlockRandomButton, false);
    Show(m_UnlockCashRandomButton, false);
    Show(m_RVUnlockButton, true);
    m_State = eState::RV;
    // Leaves the video unlock button alone, so a preview keeps its offer even when no random
    // candidate is left.
    hideIfNothing();
}

void ShopButtonsController::disableRandomButtons() {
    if (auto* b = m_RVCashButton.Get()) b->SetInteractable(false);
    if (auto* b = m_RVUnlockRandomButton.Get()) b->SetInteractable(false);
    if (auto* b = m_UnlockCashRandomButton.Get()) b->SetInteractable(false);
    m_State = eState::Idle;
    hideIfNothing();
}

// With a cost of 300, a player holding 250 coins can press the cash video but not the coin draw;
// at 300 it is the other way round. The random unlock for a video is pressable in both cases.
void ShopButtonsController::refreshButtons() {
    if (!m_ActiveShopTab) return;
    // A draw already running keeps its buttons off until it has unlocked.
    if (m_Screen && m_Screen->IsUnlockRunning()) return;
    const bool canPay = ShopManager::Instance()->CoinsAmount() >= randomCost();
    // Coins for a video are offered only to a player who cannot pay.
    if (auto* b = m_RVCashButton.Get()) b->SetInteractable(!canPay);
    if (auto* b = m_RVUnlockRandomButton.Get()) b->SetInteractable(true);
    if (auto* b = m_UnlockCashRandomButton.Get()) b->SetInteractable(canPay);
    if (auto* b = m_RVUnlockButton.Get()) b->SetInteractable(true);
    hideIfNothing();
}

// Hides and never shows: once a candidate turns up again, it takes setIdleState to bring the
// offers back. A missing screen counts as having no candidate.
void ShopButtonsController::hideIfNothing() {
    if (m_Screen && m_Screen->HasRandomCandidate()) return;
    Show(m_RVCashButton, false);
    Show(m_RVUnlockRandomButton, false);
    Show(m_UnlockCashRandomButton, false);
}

void ShopButtonsController::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_CoinSender = GetComponentInChildren<Collectable::CollectableSender>(true);
    m_RVCashButton = i_Context.Require<ExtendedButton_RV>(root, "RV Cash Button");
    m_RVUnlockRandomButton = i_Context.Require<ExtendedButton_RV>(root, "RV Unlock Random Button");
    m_UnlockCashRandomButton = i_Context.Require<engine::Button>(root, "Unlock Cash Random Button");
    m_RVUnlockButton = i_Context.Require<ExtendedButton_RV>(root, "RV Unlock Button");
    m_LoseFocusButton = i_Context.Optional<engine::Button>(root, "Lose Focus Button");
    m_RandomSkinCostText = i_Context.Require<engine::Text>(root, "Random Skin Cost Text");
    // The text is looked up below the cash button itself, so a "Collectable Text" elsewhere under
    // the root is not considered.
    if (engine::GameObject* cash = m_RVCashButton ? m_RVCashButton->GetGameObject() : nullptr)
        m_RVCashText = i_Context.Optional<engine::Text>(cash, "Collectable Text");
    m_Screen = GetComponentInParent<Screen_Shop>(true);
    if (!m_Screen) i_Context.AddError("shop buttons \"" + Name() + "\" are not on a shop screen");
}

} // namespace QuorvelSDKSlim::Shop
