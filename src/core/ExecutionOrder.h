// Start-up and per-frame priority of the managers: lower runs first; a component without a value has 0.
#pragma once

/// Also reserves values for components this game does not have (QA reports, level manager, camera behaviour).

enum class eExecutionOrderBase : int {
    QAReportManager = -400,
    CultureInfoManager = -1000,
    StorageManagerBase = -300,
    AnalyticsManagerBase = -200,
    PoolManagerBase = -85,
    AdsManagerBase = -80,
    InputManager = -75,
    GameManagerBase = -70,
    LevelManager = -65,
    MenuManagerBase = -60,
    MenuScreensRefs = -55,
    MenuScreenRef = -55,
    SoundManagerBase = -50,
    Rotator = -10,
    Animator = -10,
    CameraBehaviour = 100,
    CameraManager = 101,
};

/// The value of an entry, as Behaviour::ExecutionOrder returns it.
constexpr int ExecutionOrderOf(eExecutionOrderBase i_Entry) { return static_cast<int>(i_Entry); }
