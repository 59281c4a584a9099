#include "shop/OpenShopButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Button.h"
#include "shop/ShopManager.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Shop {

void OpenShopButton::OnEnable() {
    if (auto* b = m_Button.Get()) b->OnClick.Subscribe(this, &OpenShopButton::onClick);
    StorageManager::OnCoinsAmountChanged.Subscribe(this, &OpenShopButton::onCoinsChanged);
    ShopManager::OnUnlockItem.Subscribe(this, &OpenShopButton::onUnlock);
    UpdateNotification();
}

void OpenShopButton::OnDisable() {
    if (auto* b = m_Button.Get()) b->OnClick.Unsubscribe(this, &OpenShopButton::onClick);
    StorageManager::OnCoinsAmountChanged.Unsubscribe(this, &OpenShopButton::onCoinsChanged);
    ShopManager::OnUnlockItem.Unsubscribe(this, &OpenShopButton::onUnlock);
}

void OpenShopButton::Start() { UpdateNotification(); }

void OpenShopButton::onClick() { ShopManager::Instance()->OpenShop(m_ShopType); }

void OpenShopButton::UpdateNotification() {
    if (engine::GameObject* badge = m_Notification.Get())
        badge->SetActive(ShopManager::Instance()->HasSomethingToBuy(m_ShopType));
}

bool OpenShopButton::IsNotificationShown() const {
    engine::GameObject* badge = m_Notification.Get();
    return badge && badge->ActiveSelf();
}

void OpenShopButton::SetRefs(engine::SetRefsContext& i_Context) {
    m_Button = GetComponentInChildren<engine::Button>(true);
    if (!m_Button) i_Context.AddError("shop button \"" + Name() + "\" has no Button below it");
    m_Notification = i_Context.Require(GetGameObject(), "Notification");
}

} // namespace QuorvelSDKSlim::Shop
