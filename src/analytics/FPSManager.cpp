#include "analytics/FPSManager.h"

#include <cmath>

#include "analytics/IGameStateSource.h"
#include "engine/core/Time.h"

// The default rounding mode rounds halves to even.
int FPSManager::RoundHalfEven(double i_Value) { return int(std::nearbyint(i_Value)); }

void FPSManager::OnEnable() { FPSAverageLastUpdate = 0; }

void FPSManager::ResetLevel() {
    FPSAveragePreviousLevel = 0;
    FPSTickPreviousLevel = 0;
    s_LevelSum = 0.0;
}

void FPSManager::Update() {
    const IGameStateSource* state = IGameStateSource::Current();
    AddFrame(engine::Time::DeltaTime(), state && state->CurrentGameState() == eGameState::Playing);
}

void FPSManager::AddFrame(float i_DeltaTime, bool i_IsPlaying) {
    // Frames in which game time stood still (a freeze frame, the pause) are not counted.
    if (i_DeltaTime <= 0.0f) return;
    m_Elapsed += double(i_DeltaTime);
    ++FPSTicksLastUpdate;
    if (m_Elapsed <= 1.0 / double(m_UpdatesPerSecond)) return;
    const double sample = double(FPSTicksLastUpdate) / m_Elapsed;
    FPSAverageLastUpdate = RoundHalfEven(sample);
    FPSTicksLastUpdate = 0;
    m_Elapsed = 0.0;
    if (!i_IsPlaying) return;
    ++FPSTickPreviousLevel;
    s_LevelSum += sample;
    FPSAveragePreviousLevel = RoundHalfEven(s_LevelSum / double(FPSTickPreviousLevel));
}
