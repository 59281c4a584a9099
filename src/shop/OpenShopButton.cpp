/*
 * Keeps a shop button's badge and pulsing picture in step with whether its shop has something to
 * buy. Changes of coins, unlocks and tab updates lead to UpdateNotification, which asks
 * ShopManager and calls show or hide only when the state differs. The subscriptions last from
 * OnEnable to OnDisable, so both lists must name the same events.
 */
#include "shop/OpenShopButton.h"

#include "animators/Scaler.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Button.h"
#include "shop/ShopManager.h"
#include "shop/ShopTabController.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Shop {

void OpenShopButton::OnEnable() {
    if (auto* b = m_Button.Get()) b->OnClick.Subscribe(this, &OpenShopButton::onClick);
    StorageManager::OnCoinsAmountChanged.Subscribe(this, &OpenShopButton::onCoinsChanged);
    ShopManager::OnUnlockItem.Subscribe(this, &OpenShopButton::onUnlock);
    ShopTabController::OnUpdateNotification.Subscribe(this, &OpenShopButton::onUpdateNotification);
    // Events raised while the button was disabled did not reach it, so it asks afresh.
    UpdateNotification();
}

void OpenShopButton::OnDisable() {
    if (auto* b = m_Button.Get()) b->OnClick.Unsubscribe(this, &OpenShopButton::onClick);
    StorageManager::OnCoinsAmountChanged.Unsubscribe(this, &OpenShopButton::onCoinsChanged);
    ShopManager::OnUnlockItem.Unsubscribe(this, &OpenShopButton::onUnlock);
    ShopTabController::OnUpdateNotification.Unsubscribe(this, &OpenShopButton::onUpdateNotification);
}

void OpenShopButton::Start() { UpdateNotification(); }

void OpenShopButton::onClick() { ShopManager::Instance()->OpenShop(m_ShopType); }

void OpenShopButton::UpdateNotification() {
    const bool show = ShopManager::Instance()->HasSomethingToBuy(m_ShopType);
    // Leaves early only when the badge and the animation both agree with the answer. If coins rise
    // while the badge is on and the picture pulses, the pulse runs on instead of starting over.
    if (show == IsNotificationShown() && (!m_Scaler || m_Scaler->IsPlaying() == show)) return;
    if (show)
        this->show();
    else
        hide();
}

void OpenShopButton::show() {
    if (Scaler* scaler = m_Scaler.Get()) {
        // Reset first, so the pulse starts from the scaler's own values and not from a half-played
        // size.
        scaler->ResetValues();
        scaler->StartAnimation();
    }
    if (engine::GameObject* badge = m_Notification.Get()) badge->SetActive(true);
}

void OpenShopButton::hide() {
    // The picture rests at its authored size.
    if (Scaler* scaler = m_Scaler.Get()) scaler->ResetValues();
    if (engine::GameObject* badge = m_Notification.Get()) badge->SetActive(false);
}

bool OpenShopButton::IsNotificationShown() const {
    engine::GameObject* badge = m_Notification.Get();
    // A missing badge counts as not shown.
    return badge && badge->ActiveSelf();
}

void OpenShopButton::SetRefs(engine::SetRefsContext& i_Context) {
    m_Button = GetComponentInChildren<engine::Button>(true);
    if (!m_Button) i_Context.AddError("shop button \"" + Name() + "\" has no Button below it");
    m_Notification = i_Context.Require(GetGameObject(), "Notification");
    if (engine::GameObject* picture = i_Context.Optional(GetGameObject(), "ButtonImage"))
        m_Scaler = picture->GetComponent<Scaler>();
}

} // namespace QuorvelSDKSlim::Shop

// Only the click differs; the badge rules are inherited and use the same m_ShopType.
void OpenCarShop::onClick() { QuorvelSDKSlim::Shop::ShopManager::Instance()->OpenCarShop(m_ShopType); }
