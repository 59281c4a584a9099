// The analytics manager as the level flow and the remote settings reach it: it announces the remote-configuration
// service as ready once per run; its level hooks record nothing.
#pragma once
#include "core/ExecutionOrder.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    /// Raised when the remote-configuration and analytics service has initialised.
    static inline engine::Event<> OnFirebaseInitializedEvent;

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::AnalyticsManagerBase); }

    /// The local stand-in of the analytics and remote-configuration service is ready as soon as the manager
    /// starts: announce it once per run, so the remote settings fetch (and apply remote-config.json) and settle.
    void Start() override {
        if (s_FirebaseInitialized) return;
        s_FirebaseInitialized = true;
        OnFirebaseInitializedEvent.Raise();
    }

    virtual void LevelLoaded() {}
    virtual void LevelStarted() {}
    virtual void LevelCompleted() {}
    /// The final failure only.
    virtual void LevelFailed() {}
    virtual void LevelContinued() {}

private:
    static inline bool s_FirebaseInitialized = false;
};
