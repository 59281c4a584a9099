// The car shop "CarShopScreen": the shop screen with a fronts tab and a rears tab, a turning preview of the car
// as it would look (previews included), and an assemble button that, like the close button, closes the screen.
// Opened by ShopManager::OpenCarShop.
#pragma once
#include "shop/Screen_Shop.h"

namespace engine {
class Image;
}
class CarPartEnabler;

class CarShopScreen : public QuorvelSDKSlim::Shop::Screen_Shop {
public:
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Button* AssembleButton() const { return m_AssembleButton.Get(); }
    /// The preview model shown while the screen is open (found in the scene on opening), or null.
    CarPartEnabler* Preview() const { return m_Preview.Get(); }

    static void Reflect(engine::FieldList<CarShopScreen>& f);

private:
    void onAssemble() { Close(); }

    engine::Ref<engine::Button> m_AssembleButton;
    engine::Ref<engine::Image> m_PreviewImage;
    engine::Ref<CarPartEnabler> m_Preview;
};
