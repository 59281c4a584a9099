// The ads manager as the level flow reaches it. Its placement rules come with the ads work; until then the level
// hooks do nothing.
#pragma once
#include "core/ExecutionOrder.h"
#include "core/Singleton.h"

class AdsManager : public Singleton<AdsManager> {
public:
    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::AdsManagerBase); }

    virtual void LevelLoaded() {}
    virtual void LevelCompleted() {}
    virtual void LevelFailed() {}
    /// A developer shortcut drove the level flow.
    virtual void SetShortcutKeyPress() {}
};
