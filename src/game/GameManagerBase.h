// The hub of the level loop: the game state, the continue counter, the class-wide level events, and the order in
// which the ads and analytics managers hear of the loop. Other parts learn of the loop only through these events
// and drive it only through these operations.
#pragma once
#include <vector>

#include "analytics/IGameStateSource.h"
#include "core/ExecutionOrder.h"
#include "core/Singleton.h"
#include "core/Vector2Int.h"
#include "core/eGameState.h"
#include "engine/core/Event.h"

class GameManager;

class GameManagerBase : public Singleton<GameManager>, public IGameStateSource {
public:
    using GameEvent = engine::Event<>;
    using LevelEvent = engine::Event<>;
    /// Width and height in pixels.
    using OnScreenChangedEvent = engine::Event<int, int>;

    static inline GameEvent OnGameReset;
    static inline GameEvent OnGamePause;
    static inline GameEvent OnGameUnPause;
    static inline GameEvent OnLevelReset;
    static inline LevelEvent OnLevelLoaded;
    static inline LevelEvent OnLevelStarted;
    static inline LevelEvent OnLevelCompleted;
    static inline LevelEvent OnLevelFailed;
    static inline LevelEvent OnLevelFailedNoContinue;
    static inline LevelEvent OnLevelContinue;
    static inline OnScreenChangedEvent OnScreenChanged;

    eGameState GameState = eGameState::Idle;
    /// The state as the analytics folder reads it.
    eGameState CurrentGameState() const override { return GameState; }
    /// Continues used in the current level attempt.
    int CurrContinueAmount = 0;

    /// The continue limit: the remote value "MaxContinueAmount" (0 or less makes every failure final).
    int MaxContinueAmount() const;
    void SetMaxContinueAmount(int i_Value);

    /// Identifiers of the tweens a reset leaves running: the base list, then the game's, built once.
    static const std::vector<int>& IdsToExcludeFromGameReset();

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::GameManagerBase); }
    void OnAwakeEvent() override;
    /// Loads the level.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Raises OnScreenChanged when the screen size differs from the one seen last.
    void Update() override;

    virtual void OnFirebaseRemotConfigUpdated(bool i_IsUpdated);
    /// Final when no continue is left or `i_ForceNoContinue`; otherwise a continue is offered.
    virtual void GameOver(bool i_ForceNoContinue);
    /// Back to Idle, OnGameReset, then the level for the stored level number.
    virtual void ResetGame();
    /// As ResetGame, raising OnLevelReset instead.
    virtual void ResetLevel();
    /// Kills (stops where they are) every running tween except those in IdsToExcludeFromGameReset.
    virtual void KillAllTweensWithExclusionsList();
    virtual void PauseGame();
    virtual void UnPauseGame();
    /// Tells ads and analytics, then raises OnLevelLoaded; the game's subclass creates the level first.
    virtual void LevelLoaded();
    virtual void StartGame();
    virtual void LevelStarted();
    virtual void LevelCompleted();
    /// Back to Playing after a revive.
    virtual void LevelContinue();
    /// The level is failed with a continue offered.
    virtual void LevelFailed();
    /// The level is failed for good.
    virtual void LevelFailedNoContinue();

    // Developer operations, bound to developer shortcuts.
    virtual void SimulateLevelCompleted();
    virtual void SimulateLevelFailedWithRevive();
    virtual void SimulateLevelFailed();
    virtual void SimulatePrevLevel();
    virtual void SimulateNextLevel();
    virtual void SimulateResetLevel();
    virtual void SimulateResetGame();

    /// Raise their event alone, without a change of state.
    void RaiseOnLevelCompleted() { OnLevelCompleted.Raise(); }
    void RaiseOnLevelContinue() { OnLevelContinue.Raise(); }
    /// Sets the target frame rate to 60.
    void SetDefaultFPS();

protected:
    /// The screen size seen last, in pixels.
    Vector2Int m_OriginalRes;

private:
    void BackToIdle();
    void StartIfNotPlaying();
};
