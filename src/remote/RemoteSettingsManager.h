// Owns the remote-value registry: sets it up at wake and, once the remote-configuration service reports ready,
// fetches and announces exactly once per run that the remote values are settled (at the latest after a time-out).
#pragma once
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "remote/FirebaseRemoteConfig.h"

class RemoteSettingsManager : public Singleton<RemoteSettingsManager> {
public:
    /// Raised once per run when the remote values are settled; true when new values arrived.
    static inline engine::Event<bool> OnFirebaseRemotConfigUpdated;

    /// Seconds of game time to wait for the fetch before announcing anyway.
    float FirebaseRemoteConfigTimeout = 3.0f;
    /// Skip the fetch inside the authoring tool (this game never runs in one).
    bool IgnoreRemoteConfigInEditor = false;
    ::FirebaseRemoteConfig FirebaseRemoteConfig;

    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The service is ready: fetch, and schedule the announcement for the time-out.
    void OnFirebaseInitialized();
    void SetProductionMode() { FirebaseRemoteConfig.FetchTimeSpanHours = 6; }
    void SetTestMode() { FirebaseRemoteConfig.FetchTimeSpanHours = 0; }
    /// Developer operation: deletes every stored key.
    void ClearAllData();
    bool IsFirebaseRemoteCalled() const { return m_IsFirebaseRemoteCalled; }

    static void Reflect(engine::FieldList<RemoteSettingsManager>& f);

private:
    void OnFetchCompleted(bool i_IsUpdated);

    bool m_IsFirebaseRemoteCalled = false;
};
