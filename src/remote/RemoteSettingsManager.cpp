/*
 * Sets up the remote values at wake and, on the service's initialized event, starts both a fetch
 * and a delayed call. Either may settle the run: both end in OnFetchCompleted, which lets the
 * first through and ignores the rest.
 */
#include "remote/RemoteSettingsManager.h"

#include "core/ConfigFields.h"
#include "core/FirebaseEvents.h"
#include "engine/platform/KeyValueStore.h"
#include "storage/ProgressStore.h"

namespace {
constexpr const char* kDelayedCompletion = "DelayedCompletion";
}

void RemoteSettingsManager::OnAwakeEvent() { FirebaseRemoteConfig.Initialize(); }

void RemoteSettingsManager::OnEnable() {
    FirebaseEvents::OnInitialized.Subscribe(this, &RemoteSettingsManager::OnFirebaseInitialized);
}

void RemoteSettingsManager::OnDisable() {
    FirebaseEvents::OnInitialized.Unsubscribe(this, &RemoteSettingsManager::OnFirebaseInitialized);
}

void RemoteSettingsManager::OnFirebaseInitialized() {
    FirebaseRemoteConfig.OnFirebaseInitialized();
    FirebaseRemoteConfig.Fetch([this](bool i_IsUpdated) { OnFetchCompleted(i_IsUpdated); });
    // A successful Fetch has already announced by now, so its CancelInvoke came too early for this
    // call; when the delay ends, the flag in OnFetchCompleted turns it away.
    Invoke(kDelayedCompletion, FirebaseRemoteConfigTimeout, [this] { OnFetchCompleted(false); });
}

void RemoteSettingsManager::OnFetchCompleted(bool i_IsUpdated) {
    if (m_IsFirebaseRemoteCalled) return;
    // Set before the event is raised, so a subscriber that leads back here cannot cause a second
    // announcement.
    m_IsFirebaseRemoteCalled = true;
    CancelInvoke(kDelayedCompletion);
    OnFirebaseRemotConfigUpdated.Raise(i_IsUpdated);
}

// The flush marker goes with the rest, so the next Initialize performs its wipe again.
void RemoteSettingsManager::ClearAllData() { ProgressStore::Get().DeleteAll(); }

void RemoteSettingsManager::Reflect(engine::FieldList<RemoteSettingsManager>& f) {
    using T = RemoteSettingsManager;
    Fields(f)("DontDestroyLoad", &T::DontDestroyLoad)("FirebaseRemoteConfigTimeout", &T::FirebaseRemoteConfigTimeout)(
        "IgnoreRemoteConfigInEditor", &T::IgnoreRemoteConfigInEditor)("FirebaseRemoteConfig", &T::FirebaseRemoteConfig);
}
