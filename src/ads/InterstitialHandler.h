// The interstitial frequency rules: a count-down per level-end type reloaded from the remote counters, a single
// pending flag shared by both types for a due interstitial that could not show, and the time-based mode.
#pragma once
#include <cstdint>

class InterstitialHandler {
public:
    enum class InterstitialType : std::int32_t { LevelFailed = 0, LevelCompleted = 1, TimeBased = 2 };

    /// Shows an interstitial when the rules say one is due at this level end (or, time based, when the cool-down
    /// has run out).
    void TryShowInterstitial(InterstitialType i_InterstitialType);

    bool IsInterstitialRemoteCounterPositive(InterstitialType i_Type) const;
    /// The local counter; a negative one is first reloaded from the remote counter. TimeBased reads 0.
    int GetInterstitialCounter(InterstitialType i_Type);
    void SetInterstitialCounter(InterstitialType i_Type, int i_Value);
    void DecreaseInterstitialCounter(InterstitialType i_Type);

    /// The level number the rules compare: analytics' number (the stored level, plus 1 when counted from zero).
    int CurrentLevel() const;
    int InterstitialLevelFailedCounter() const { return m_InterstitialLevelFailedCounter; }
    void SetInterstitialLevelFailedCounter(int i_Value) { m_InterstitialLevelFailedCounter = i_Value; }
    int InterstitialLevelCompleteCounter() const { return m_InterstitialLevelCompleteCounter; }
    void SetInterstitialLevelCompleteCounter(int i_Value) { m_InterstitialLevelCompleteCounter = i_Value; }
    bool IsInterstitialRemotelyEnabled() const;
    bool IsInterstitialRemoteLevelFailedCounterPositive() const;
    bool IsInterstitialRemoteLevelCompletedCounterPositive() const;
    /// Seconds left of the cool-down.
    int InterstitialCoolDownCounter() const;
    bool IsInterstitialCoolDownSatisfied() const { return InterstitialCoolDownCounter() <= 0; }
    /// Seconds.
    int InterstitialCoolDown() const;
    int InterstitialMinLevel() const;
    bool IsInterstitialPendingToShow() const { return m_IsInterstitialPendingToShow; }

private:
    void ShowInterstitial();

    int m_InterstitialLevelFailedCounter = -1;
    int m_InterstitialLevelCompleteCounter = -1;
    bool m_IsInterstitialPendingToShow = false;
};
