// The frame-rate sampler behind the "fps" and "fps_ticks" values of the level events: five samples per second of
// game time, each the frames counted over the time they took, and the average of the samples taken while a level
// is being played. Rounding is to the nearest integer with halves to the even neighbour.
#pragma once
#include "engine/core/Component.h"

class FPSManager : public engine::Behaviour {
public:
    /// The latest sample, rounded.
    static inline int FPSAverageLastUpdate = 0;
    /// Frames counted since the latest sample.
    static inline int FPSTicksLastUpdate = 0;
    /// The average of this level's samples, rounded.
    static inline int FPSAveragePreviousLevel = 0;
    /// The number of this level's samples.
    static inline int FPSTickPreviousLevel = 0;

    void OnEnable() override;
    void Update() override;

    /// Adds one frame of `i_DeltaTime` game seconds; `i_IsPlaying` when a level is being played.
    void AddFrame(float i_DeltaTime, bool i_IsPlaying);
    /// A level starts: its average, its sample count and the running sum restart from 0.
    static void ResetLevel();
    /// Halves go to the even neighbour.
    static int RoundHalfEven(double i_Value);

private:
    int m_UpdatesPerSecond = 5;
    double m_Elapsed = 0.0;
    static inline double s_LevelSum = 0.0;
};
