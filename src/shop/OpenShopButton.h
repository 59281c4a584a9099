// The welcome screen's shop entry button: opens its shop, and shows a badge when that shop has something to buy.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "vehicles/ItemData.h"

namespace engine {
class Button;
}

namespace QuorvelSDKSlim::Shop {

class OpenShopButton : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// Opens the shop of `m_ShopType`.
    void onClick();
    /// Badge on or off by the something-to-buy rule over the shop's rarities.
    void UpdateNotification();
    bool IsNotificationShown() const;

    /// Binds the first button below and the badge "Notification".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<OpenShopButton>& f);

private:
    void onCoinsChanged(int) { UpdateNotification(); }
    void onUnlock(const ItemData&) { UpdateNotification(); }

    eItemType m_ShopType = eItemType::Skin;
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::GameObject> m_Notification;
};

} // namespace QuorvelSDKSlim::Shop
