/*
 * Lists the template fields of the shop's screens, tabs, selectors and buttons, then registers
 * their components. The two shop screens take their keys from a helper of their menu screen base,
 * while the other types list their own or none. RegisterShopTypes puts the enumeration names in
 * place before the components.
 */
#include "app/RegisterShopTypes.h"

#include "config/ConfigEnumNames.h"
#include "core/ConfigFields.h"
#include "shop/CarShopScreen.h"
#include "shop/OpenShopButton.h"
#include "shop/PreviewSelector.h"
#include "shop/Screen_Shop.h"
#include "shop/ShopButtonsController.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "shop/ShopPreviewCamera.h"
#include "shop/ShopRewardController.h"
#include "shop/ShopTab.h"
#include "shop/ShopTabController.h"
#include "shop/SkinSelector.h"

using namespace QuorvelSDKSlim;
using namespace QuorvelSDKSlim::Shop;

void SkinSelector::Reflect(engine::FieldList<SkinSelector>& f) {
    Fields(f)("m_Type", &SkinSelector::m_Type)("m_IsManualSelection", &SkinSelector::m_IsManualSelection);
}

// The same member template is defined in RegisterUiTypes.cpp. C++ allows this only while both
// definitions are identical, so a key added here has to be added there in the same words.
template <class T> void MenuScreenBase::ReflectScreen(engine::FieldList<T>& f) {
    Fields(f)("DefaultAnimateOnOpen", &MenuScreenBase::DefaultAnimateOnOpen)(
        "DefaultAnimateOnClose", &MenuScreenBase::DefaultAnimateOnClose)("m_HideOnReset",
                                                                         &MenuScreenBase::m_HideOnReset);
}

// The shop screens have no keys beyond the three shared by menu screens.
void Screen_Shop::Reflect(engine::FieldList<Screen_Shop>& f) { ReflectScreen(f); }
void CarShopScreen::Reflect(engine::FieldList<CarShopScreen>& f) { ReflectScreen(f); }
void ShopTab::Reflect(engine::FieldList<ShopTab>& f) {
    Fields(f)("m_TabName", &ShopTab::m_TabName)("m_IsCarShop", &ShopTab::m_IsCarShop)("m_IsFront", &ShopTab::m_IsFront);
}
void ShopTabController::Reflect(engine::FieldList<ShopTabController>&) {}
void ShopButtonsController::Reflect(engine::FieldList<ShopButtonsController>&) {}
void PreviewSelector::Reflect(engine::FieldList<PreviewSelector>& f) {
    Fields(f)("m_Type", &PreviewSelector::m_Type)("m_IsManualSelection", &PreviewSelector::m_IsManualSelection)(
        "IsRotate", &PreviewSelector::IsRotate)("IsDanceOnSelect", &PreviewSelector::IsDanceOnSelect)(
        "m_DanceClips", &PreviewSelector::m_DanceClips);
}
// Takes only two of the five keys that PreviewSelector takes; the rotation and dance settings are
// not offered for cars.
void PreviewSelectorCar::Reflect(engine::FieldList<PreviewSelectorCar>& f) {
    Fields(f)("m_Type", &PreviewSelectorCar::m_Type)("m_IsManualSelection", &PreviewSelectorCar::m_IsManualSelection);
}
void CarPartEnabler::Reflect(engine::FieldList<CarPartEnabler>&) {}
void ShopRewardController::Reflect(engine::FieldList<ShopRewardController>&) {}
void ShopPreviewCamera::Reflect(engine::FieldList<ShopPreviewCamera>& f) {
    f.Field("PictureSize", &ShopPreviewCamera::PictureSize);
}
// OpenCarShop and OpenShopButton use the same key, m_ShopType, but each fills its own member.
void OpenCarShop::Reflect(engine::FieldList<OpenCarShop>& f) { Fields(f)("m_ShopType", &OpenCarShop::m_ShopType); }
void ShopItem::Reflect(engine::FieldList<ShopItem>&) {}
void OpenShopButton::Reflect(engine::FieldList<OpenShopButton>& f) {
    f.Field("m_ShopType", &OpenShopButton::m_ShopType);
}

void RegisterShopTypes() {
    // The core and UI registration functions make this call too, so RegisterConfigEnumNames has to
    // tolerate being run more than once.
    RegisterConfigEnumNames();
    RegisterItemEnumNames();
    engine::RegisterComponent<ShopManager>();
    engine::RegisterComponent<SkinSelector>();
    engine::RegisterComponent<Screen_Shop>();
    engine::RegisterComponent<ShopItem>();
    engine::RegisterComponent<OpenShopButton>();
    engine::RegisterComponent<OpenCarShop>();
    engine::RegisterComponent<CarShopScreen>();
    engine::RegisterComponent<ShopTab>();
    engine::RegisterComponent<ShopTabController>();
    engine::RegisterComponent<ShopButtonsController>();
    engine::RegisterComponent<PreviewSelector>();
    engine::RegisterComponent<PreviewSelectorCar>();
    engine::RegisterComponent<CarPartEnabler>();
    engine::RegisterComponent<ShopPreviewCamera>();
    engine::RegisterComponent<ShopRewardController>();
}
