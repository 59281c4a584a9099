/*
 * Registers the core managers and time components, and supplies the function that fills in the
 * registry's references to its services. That function searches the registry object and its
 * descendants, so the services have to sit in that tree to be found. Several of them, such as ads,
 * storage and remote settings, are registered by their own functions in this folder.
 */
#include "app/RegisterCoreTypes.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FPSManager.h"
#include "config/ConfigEnumNames.h"
#include "config/PoolConfig.h"
#include "core/ConfigFields.h"
#include "engine/assets/ComponentTypes.h"
#include "feedback/HapticManager.h"
#include "game/CultureInfoManager.h"
#include "game/GameManager.h"
#include "game/Managers.h"
#include "game/PoolManager.h"
#include "game/ZellFreezeFrame.h"
#include "game/ZellTimeManager.h"
#include "game/ZellTimeModifier.h"
#include "remote/RemoteSettingsManager.h"
#include "screens/InteractionManager.h"
#include "screens/SplashScreenManager.h"
#include "storage/StorageManager.h"

namespace {

// A reference that is already set is kept, so a service assigned earlier wins over the search.
template <class T> void FillMissing(engine::Ref<T>& io_Ref, const engine::GameObject* i_Root) {
    if (!io_Ref) io_Ref = i_Root->GetComponentInChildren<T>(true);
}

// The registry's references, each the first service of its type on the registry object or below it.
void FillRegistry(ManagersBase& io_Registry) {
    const engine::GameObject* root = io_Registry.GetGameObject();
    FillMissing(io_Registry.SplashScreen, root);
    FillMissing(io_Registry.Ads, root);
    FillMissing(io_Registry.Analytics, root);
    FillMissing(io_Registry.RemoteSettings, root);
    FillMissing(io_Registry.Storage, root);
    FillMissing(io_Registry.GameManager, root);
    FillMissing(io_Registry.HapticManager, root);
    FillMissing(io_Registry.InteractionManager, root);
}

} // namespace

void PoolManager::Reflect(engine::FieldList<PoolManager>& f) {
    using T = PoolManager;
    Fields(f)("DontDestroyLoad", &T::DontDestroyLoad)("PoolItemsDefinition", &T::PoolItemsDefinition);
}

void Managers::Reflect(engine::FieldList<Managers>& f) {
    using T = Managers;
    Fields(f)("DontDestroyLoad", &T::DontDestroyLoad)("IsHapticEnabled", &T::IsHapticEnabled);
}

void RegisterCoreTypes() {
    RegisterConfigEnumNames();
    // FillRegistry is local to this file, so the registry base can reach it only through this
    // pointer. It is set before Managers is registered, so that a registry built from a template
    // already has it.
    ManagersBase::SetFill(&FillRegistry);
    engine::RegisterComponent<Managers>();
    engine::RegisterComponent<CultureInfoManager>();
    engine::RegisterComponent<GameManager>();
    engine::RegisterComponent<PoolManager>();
    engine::RegisterComponent<ZellTimeManager>();
    engine::RegisterComponent<ZellFreezeFrame>();
    engine::RegisterComponent<ZellTimeModifier>();
    engine::RegisterComponent<AnalyticsManager>();
    engine::RegisterComponent<FPSManager>();
}
