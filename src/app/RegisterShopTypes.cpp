#include "app/RegisterShopTypes.h"

#include "config/ConfigEnumNames.h"
#include "core/ConfigFields.h"
#include "shop/OpenShopButton.h"
#include "shop/Screen_Shop.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "shop/SkinSelector.h"

using namespace QuorvelSDKSlim;
using namespace QuorvelSDKSlim::Shop;

void SkinSelector::Reflect(engine::FieldList<SkinSelector>& f) {
    Fields(f)("m_Type", &SkinSelector::m_Type)("m_IsManualSelection", &SkinSelector::m_IsManualSelection);
}

template <class T> void MenuScreenBase::ReflectScreen(engine::FieldList<T>& f) {
    Fields(f)("DefaultAnimateOnOpen", &MenuScreenBase::DefaultAnimateOnOpen)(
        "DefaultAnimateOnClose", &MenuScreenBase::DefaultAnimateOnClose)("m_HideOnReset",
                                                                         &MenuScreenBase::m_HideOnReset);
}

void Screen_Shop::Reflect(engine::FieldList<Screen_Shop>& f) { ReflectScreen(f); }
void ShopItem::Reflect(engine::FieldList<ShopItem>&) {}
void OpenShopButton::Reflect(engine::FieldList<OpenShopButton>& f) {
    f.Field("m_ShopType", &OpenShopButton::m_ShopType);
}

void RegisterShopTypes() {
    RegisterConfigEnumNames();
    RegisterItemEnumNames();
    engine::RegisterComponent<ShopManager>();
    engine::RegisterComponent<SkinSelector>();
    engine::RegisterComponent<Screen_Shop>();
    engine::RegisterComponent<ShopItem>();
    engine::RegisterComponent<OpenShopButton>();
}
