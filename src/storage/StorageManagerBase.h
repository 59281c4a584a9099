// The progress store: every stored value of the game as a typed property that reads and writes its key at once,
// the per-run counters whose changes update the stored totals, and the currency amounts.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/ExecutionOrder.h"
#include "core/Singleton.h"
#include "core/eCollectableType.h"
#include "engine/core/Event.h"

class StorageManager;

class StorageManagerBase : public Singleton<StorageManager> {
public:
    using eCollectableType = QuorvelSDKSlim::Collectable::eCollectableType;

    /// The highest level number kept: stored or set levels beyond it read and store as this one.
    static constexpr int kMaxLevel = 1000000;
    /// The most any counter or currency holds; counts stop there instead of wrapping, and stored values beyond it
    /// (or below 0) read as the nearest end.
    static constexpr int kMaxCount = 2147483647;

    /// The first level number: default of HighScoreLevel and the floor of the developer step back.
    int DefaultStartlevel = 1;
    /// Seconds left before the next interstitial may show; set by the ads rules, counted down here.
    int InterstitialCoolDownCounter = 0;

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::StorageManagerBase); }
    /// Counts the launch.
    void OnAwakeEvent() override;
    /// Counts the interstitial cool-down down by one every second of game time.
    void Update() override;

    // Stored values. Reading gives the stored value, or the default when it is absent or of another type.
    int GameLaunchCount() const;
    void SetGameLaunchCount(int i_Value);
    bool IsGDPRConsentGiven() const;
    void SetIsGDPRConsentGiven(bool i_Value);
    /// Final failures on the current level since it became current.
    int CurrentLevelAttempts() const;
    void SetCurrentLevelAttempts(int i_Value);
    /// Final failures ever.
    int TotalAttempts() const;
    void SetTotalAttempts(int i_Value);
    int TotalGameWins() const;
    void SetTotalGameWins(int i_Value);
    int HighScore() const;
    void SetHighScore(int i_Value);
    /// The store key of HighScoreLevel, for tools that set the starting level before any manager exists.
    static constexpr const char* kHighScoreLevelKey = "HighScoreLevel";
    /// The window's fullscreen choice (1 = fullscreen), read and written by the app around the window.
    static constexpr const char* kIsFullscreenKey = "IsFullscreen";
    /// The player's drawing quality, by name (config/Quality.json); none stored means the file's default.
    static constexpr const char* kQualityKey = "Quality";
    /// The highest level number reached (DefaultStartlevel when none is stored); each run starts there.
    int HighScoreLevel() const;
    void SetHighScoreLevel(int i_Value);
    bool IsSFXMuted() const;
    void SetIsSFXMuted(bool i_Value);
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool i_Value);
    bool IsVibrationOn() const;
    void SetIsVibrationOn(bool i_Value);
    /// Volumes from 0 to 1 ("MasterVolume", "MusicVolume", "SFXVolume"); stored values are clamped on the way in
    /// and out, and an absent or unreadable one reads its default (master 1, music 0.7, effects 1).
    float MasterVolume() const;
    void SetMasterVolume(float i_Value);
    float MusicVolume() const;
    void SetMusicVolume(float i_Value);
    float SFXVolume() const;
    void SetSFXVolume(float i_Value);
    int TotalVideosWatched() const;
    void SetTotalVideosWatched(int i_Value);
    int TotalInterstitialsWatched() const;
    void SetTotalInterstitialsWatched(int i_Value);

    // Per-run values.
    virtual int CurrentLevel() const { return m_CurrentLevel; }
    /// A different level clears CurrentLevelAttempts; a level above the stored HighScoreLevel raises it.
    virtual void SetCurrentLevel(int i_Value);
    int CurrentScore() const { return m_CurrentScore; }
    /// Also stores the score as HighScore when it beats it.
    void SetCurrentScore(int i_Value);
    int GameOverSessionAttempts() const { return m_GameOverSessionAttempts; }
    /// A rise counts one final failure on the level and in total; a lower value changes only the run's count.
    void SetGameOverSessionAttempts(int i_Value);
    int GameWonSessionAttempts() const { return m_GameWonSessionAttempts; }
    /// A rise counts one win in total.
    void SetGameWonSessionAttempts(int i_Value);
    /// No win and no final failure yet in this run.
    bool IsFirstAttempt() const { return m_IsFirstAttempt; }
    /// The first run of the program (the launch of this run is already counted).
    bool IsFirstLaunch() const { return GameLaunchCount() < 2; }

    // Currency: amounts stay within 0 to kMaxCount (spenders check the amount first; a spend below 0 stops at 0).
    /// The coins: the collectable "Coin" when the HUD section uses collectables, else the legacy "CoinsAmount".
    int CoinsAmount() const;
    void SetCoinsAmount(int i_Value);
    /// Adds coins (negative: spends) in one atomic store change, so no other change of them is lost.
    void AddCoinsAmount(int i_Add);
    /// The stored amount, or the currency's configured initial value while nothing is stored.
    int GetCollectable(eCollectableType i_CollectableType) const;
    /// Stores the amount and raises OnCollectableAmountChanged with (type, amount - old, amount).
    virtual void SetCollectable(eCollectableType i_CollectableType, int i_Amount);
    /// Adds in one atomic store change and raises OnCollectableAmountChanged as SetCollectable does.
    void AddCollectable(eCollectableType i_CollectableType, int i_AddAmount);
    void SubtractCollectable(eCollectableType i_CollectableType, int i_SubtractAmount);

    /// Raised by a legacy coin write with the new amount.
    static inline engine::Event<int> OnCoinsAmountChanged;
    /// Raised by every SetCollectable with the type, the amount earned (negative when spent) and the result.
    static inline engine::Event<eCollectableType, int, int> OnCollectableAmountChanged;

    /// The store key of a currency: its enumeration name.
    static std::string_view CollectableKey(eCollectableType i_CollectableType);
    /// Developer operation: deletes every key of the store.
    void ClearAllData();

protected:
    /// Raises the change events of a currency; the game's manager also raises its coin event.
    virtual void RaiseCollectableChanged(eCollectableType i_CollectableType, int i_Earned, int i_Amount);

    int m_CurrentLevel = 0;
    int m_CurrentScore = 0;
    int m_GameOverSessionAttempts = 0;
    int m_GameWonSessionAttempts = 0;
    bool m_IsFirstAttempt = true;
    // IsVibrationOn as last read or written, and the store's revision then (0: not read yet).
    mutable bool m_VibrationOn = true;
    mutable std::uint64_t m_VibrationRevision = 0;
    float m_Timer = 0.0f;
};
