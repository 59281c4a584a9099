/*
 * Fills the registry's service references from the components under its own object, and silences
 * the log outside development builds. SetRefs runs the same filling as Reset, and the simulate
 * calls pass straight to the game manager.
 */
#include "core/ManagersBase.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "core/DevelopmentBuild.h"
#include "core/GameManager.h"
#include "core/Managers.h"
#include "engine/core/Log.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/StorageManager.h"
#include "ui/HapticManager.h"
#include "ui/InteractionManager.h"
#include "ui/SplashScreenManager.h"

namespace {
// A reference already set is kept, so an explicit assignment wins over the search and repeated
// calls are harmless.
template <class T> void FillMissing(engine::Ref<T>& io_Ref, const engine::GameObject* i_Root) {
    if (!io_Ref) io_Ref = i_Root->GetComponentInChildren<T>(true);
}
} // namespace

void ManagersBase::OnAwakeEvent() {
    if (!kDevelopmentBuild) engine::Log::SetEnabled(false);
}

void ManagersBase::Reset() {
    const engine::GameObject* root = GetGameObject();
    FillMissing(SplashScreen, root);
    FillMissing(Ads, root);
    FillMissing(Analytics, root);
    FillMissing(RemoteSettings, root);
    FillMissing(Storage, root);
    FillMissing(GameManager, root);
    FillMissing(HapticManager, root);
    FillMissing(InteractionManager, root);
}

void ManagersBase::SetRefs(engine::SetRefsContext&) { Reset(); }

// The leading :: names the class; inside this class, plain GameManager is the reference member.
void ManagersBase::SimulateLevelCompleted() { ::GameManager::Instance()->SimulateLevelCompleted(); }
void ManagersBase::SimulateLevelFailedWithRevive() { ::GameManager::Instance()->SimulateLevelFailedWithRevive(); }
void ManagersBase::SimulateLevelFailed() { ::GameManager::Instance()->SimulateLevelFailed(); }
