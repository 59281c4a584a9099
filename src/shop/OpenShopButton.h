// The welcome screen's shop entry buttons: each opens its shop, and shows a badge with a pulsing picture when that
// shop has something to buy. OpenShopButton opens the skins shop screen, OpenCarShop the car shop.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "vehicles/ItemData.h"

namespace engine {
class Button;
}
class Scaler;

namespace QuorvelSDKSlim::Shop {

class OpenShopButton : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// Opens the shop of `m_ShopType`.
    virtual void onClick();
    /// Badge on or off by the something-to-buy rule over the shop's rarities.
    void UpdateNotification();
    bool IsNotificationShown() const;

    /// Binds the first button below, the badge "Notification" and the optional Scaler on "ButtonImage".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<OpenShopButton>& f);

protected:
    void onCoinsChanged(int) { UpdateNotification(); }
    void onUnlock(const ItemData&) { UpdateNotification(); }
    /// A shop's tabs changed their badges: this button asks its own shop again, since either shop screen may
    /// be the one telling.
    void onUpdateNotification(bool) { UpdateNotification(); }
    void show();
    void hide();

    eItemType m_ShopType = eItemType::Skin;
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::GameObject> m_Notification;
    engine::Ref<Scaler> m_Scaler;
};

} // namespace QuorvelSDKSlim::Shop

/// The car shop's entry button: the same as the shop button, opening "CarShopScreen".
class OpenCarShop : public QuorvelSDKSlim::Shop::OpenShopButton {
public:
    void onClick() override;
    static void Reflect(engine::FieldList<OpenCarShop>& f);
};
