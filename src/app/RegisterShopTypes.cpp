#include "app/RegisterShopTypes.h"

#include "config/ConfigEnumNames.h"
#include "core/ConfigFields.h"
#include "shop/ShopManager.h"
#include "shop/SkinSelector.h"

using namespace QuorvelSDKSlim;
using namespace QuorvelSDKSlim::Shop;

void SkinSelector::Reflect(engine::FieldList<SkinSelector>& f) {
    Fields(f)("m_Type", &SkinSelector::m_Type)("m_IsManualSelection", &SkinSelector::m_IsManualSelection);
}

void RegisterShopTypes() {
    RegisterConfigEnumNames();
    RegisterItemEnumNames();
    engine::RegisterComponent<ShopManager>("ShopManager");
    engine::RegisterComponent<SkinSelector>("SkinSelector");
}
