/*
 * Keeps one tab's item list, colours and badge in step with the shop. Initialize fills the list
 * and must run before the tab is of use; afterwards coin and unlock events recompute the badge
 * from that list. Taps and badge changes go out as static events that carry the tab itself, and
 * the tab controller answers by calling Activate or Deactivate.
 */
#include "shop/ShopTab.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shop/ShopButtonsController.h"
#include "shop/ShopManager.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Shop {

void ShopTab::OnEnable() {
    if (auto* b = m_TabButton.Get()) b->OnClick.Subscribe(this, &ShopTab::onClick);
    StorageManager::OnCoinsAmountChanged.Subscribe(this, &ShopTab::onCoinsChanged);
    ShopManager::OnUnlockItem.Subscribe(this, &ShopTab::onUnlockItem);
    ShopButtonsController::OnUnlockRandomItem.Subscribe(this, &ShopTab::onUnlockRandomItem);
}

void ShopTab::OnDisable() {
    if (auto* b = m_TabButton.Get()) b->OnClick.Unsubscribe(this, &ShopTab::onClick);
    StorageManager::OnCoinsAmountChanged.Unsubscribe(this, &ShopTab::onCoinsChanged);
    ShopManager::OnUnlockItem.Unsubscribe(this, &ShopTab::onUnlockItem);
    ShopButtonsController::OnUnlockRandomItem.Unsubscribe(this, &ShopTab::onUnlockRandomItem);
}

void ShopTab::Initialize(eItemRarity i_Rarity) {
    ShopManager* shop = ShopManager::Instance();
    m_Items.clear();
    if (m_IsCarShop) {
        // A car-shop tab keeps the rarity it was given and lists the Common parts of its end of the car.
        m_ItemType = m_IsFront ? eItemType::Front : eItemType::Rear;
        m_Items = shop->GetCurrentItemsByRarityAndShopType(m_ItemType, eItemRarity::Common);
        if (auto* text = m_TabText.Get()) text->SetText(m_TabName);
    } else {
        m_ItemType = shop->ActiveShop();
        m_Items = shop->GetCurrentItemsByRarity(i_Rarity);
        if (auto* text = m_TabText.Get()) text->SetText(shop->ShopData().ShopTabData.Get(i_Rarity).Label);
    }
    // Set before Deactivate and the badge update, because both read their colours or cost through
    // TabData, which looks up this rarity.
    m_TabRarity = i_Rarity;
    m_IsActive = true; // so the deactivation below applies its colours
    Deactivate(false);
    updateNotificationState();
    SetInteractable(true);
}

const UniqueTabData& ShopTab::TabData() const {
    // A car-shop tab reads the Common settings whatever rarity it was given, to match the Common
    // items it lists.
    return ShopManager::Instance()->ShopData().ShopTabData.Get(m_IsCarShop ? eItemRarity::Common : m_TabRarity);
}

void ShopTab::Activate(bool) {
    if (m_IsActive) return;
    m_IsActive = true;
    applyColors();
}

void ShopTab::Deactivate(bool) {
    if (!m_IsActive) return;
    m_IsActive = false;
    applyColors();
}

void ShopTab::applyColors() {
    const TabColors& colors = TabData().Colors;
    if (auto* panel = m_TabPanel.Get())
        panel->SetColor(m_IsActive ? colors.PanelActiveColor : colors.PanelInactiveColor);
    if (auto* text = m_TabText.Get()) text->SetColor(m_IsActive ? colors.TextActiveColor : colors.TextInactiveColor);
}

void ShopTab::SetInteractable(bool i_Value) {
    if (auto* b = m_TabButton.Get()) b->SetInteractable(i_Value);
}

// Ends the lock that onUnlockRandomItem puts on the button, so the tab can be tapped again once an
// item has been unlocked.
void ShopTab::onUnlockItem(const ItemData&) {
    updateNotificationState();
    SetInteractable(true);
}

void ShopTab::updateNotificationState() {
    // Coin and unlock events can arrive before Initialize has filled the list; they change nothing
    // then.
    if (m_Items.empty()) return;
    const bool show = ShopManager::Instance()->HasSomethingToBuy(m_Items, TabData().RandomSkinCost);
    if (engine::GameObject* badge = m_Notification.Get()) badge->SetActive(show);
    // Listeners hear only of changes. The flag is stored before the event is raised, because the
    // tab controller reads IsShowNotification while handling it.
    if (show == m_IsShowNotification) return;
    m_IsShowNotification = show;
    OnNotificationStateChanged.Raise(this);
}

void ShopTab::SetRefs(engine::SetRefsContext& i_Context) {
    m_TabButton = GetComponent<engine::Button>();
    if (!m_TabButton) i_Context.AddError("shop tab \"" + Name() + "\" has no Button");
    m_TabPanel = GetComponent<engine::Image>();
    m_TabText = i_Context.Require<engine::Text>(GetGameObject(), "Label");
    m_Notification = i_Context.Optional(GetGameObject(), "Notification");
}

} // namespace QuorvelSDKSlim::Shop
