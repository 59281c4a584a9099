// The service registry: references to the core services for the scene's authoring and the developer tools, and the
// haptics master switch. Gameplay reaches each service through the service's own accessor.
#pragma once
#include "core/Singleton.h"

class Managers;
class SplashScreenManager;
class AdsManager;
class AnalyticsManager;
class RemoteSettingsManager;
class StorageManager;
class GameManager;
class HapticManager;
class InteractionManager;

class ManagersBase : public Singleton<Managers> {
public:
    /// Master switch of haptics, read before every vibration.
    bool IsHapticEnabled = true;
    engine::Ref<::SplashScreenManager> SplashScreen;
    engine::Ref<::AdsManager> Ads;
    engine::Ref<::AnalyticsManager> Analytics;
    engine::Ref<::RemoteSettingsManager> RemoteSettings;
    engine::Ref<::StorageManager> Storage;
    engine::Ref<::GameManager> GameManager;
    engine::Ref<::HapticManager> HapticManager;
    engine::Ref<::InteractionManager> InteractionManager;

    /// Switches the engine's log off for the rest of the run in a release build, so a shipped game is silent.
    void OnAwakeEvent() override;
    /// Fills each missing reference with the first component of its type on the registry object or below it
    /// (inactive ones included); references already set stay. The services live in folders above this one, so the
    /// app installs the filling (SetFill) when it registers the game's types; without it nothing is filled.
    void Reset();
    using FillFunction = void (*)(ManagersBase& io_Registry);
    static void SetFill(FillFunction i_Fill) { s_Fill = i_Fill; }
    /// The authoring step: the registry binds its services when the scene is built.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    // Developer triggers of the level flow ("Level Complete", "Level Failed With Revive", "Level Failed").
    void SimulateLevelCompleted();
    void SimulateLevelFailedWithRevive();
    void SimulateLevelFailed();

private:
    static inline FillFunction s_Fill = nullptr;
};
