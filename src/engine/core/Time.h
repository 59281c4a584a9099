// The game clock of the current scene: time scale, frame and fixed-step lengths, game and real time, frame count.
#pragma once

namespace engine {

/// Clock values of one scene, advanced by Scene::Step.
struct TimeState {
    float TimeScale = 1.0f;
    float DeltaTime = 0.0f;
    float UnscaledDeltaTime = 0.0f;
    float FixedDeltaTime = 0.02f;
    float MaximumDeltaTime = 1.0f / 3.0f;
    double Time = 0.0;
    double UnscaledTime = 0.0;
    double FixedTime = 0.0;
    double FixedAccumulator = 0.0;
    int FrameCount = 0;
    int FixedStepCount = 0;
    bool InFixedStep = false;
};

/// Static view of the current scene's clock; all values are in seconds.
class Time {
public:
    /// Scaled length of this frame; during a fixed step, the fixed step length.
    static float DeltaTime();
    /// Real (or, headless, the fixed frame) length of this frame, unaffected by the time scale.
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float i_Seconds);
    /// Longest frame the game clock advances by at once; longer real frames are cut to it.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float i_Seconds);
    static float TimeScale();
    /// Sets the game-time scale (0 stops game time and physics; real time goes on). Negative values read as 0.
    static void SetTimeScale(float i_Scale);
    /// Game time since the scene started; during a fixed step, the time of that step.
    static float CurrentTime();
    static float UnscaledTime();
    static float FixedTime();
    static int FrameCount();
    static bool InFixedTimeStep();
};

} // namespace engine
