/*
 * Drives the level loop as a state machine: Idle, Playing, then Finished, GamePreOver or GameOver.
 * A step sets GameState before it tells the services and raises its event, so listeners read the
 * new state. The steps are virtual, so calls made here reach the game's subclass first. Both
 * resets end in Idle with a level loaded, and play begins only with StartGame.
 */
#include "game/GameManagerBase.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "config/GameConfig.h"
#include "core/FrameRate.h"
#include "core/TweenIdList.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tween.h"
#include "game/GameManager.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/StorageManager.h"

namespace {

StorageManager& Storage() { return *StorageManager::Instance(); }

// The ads and analytics managers are optional services: a scene without one simply skips its calls.
AdsManager* Ads() { return AdsManager::Existing(); }
AnalyticsManager* Analytics() { return AnalyticsManager::Existing(); }

FirebaseRemoteConfig& RemoteConfig() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }

} // namespace

// Read from the remote configuration at each call, so a changed limit counts from the next
// GameOver.
int GameManagerBase::MaxContinueAmount() const { return RemoteConfig().MaxContinueAmount.Value(); }
void GameManagerBase::SetMaxContinueAmount(int i_Value) { RemoteConfig().MaxContinueAmount.SetValue(i_Value); }

const std::vector<int>& GameManagerBase::IdsToExcludeFromGameReset() {
    // Filled at the first call and kept for the run; identifiers added to TweenIdList after that
    // are not picked up.
    static const std::vector<int> ids = [] {
        std::vector<int> list(TweenIdList::ExcludedFromGameReset.begin(), TweenIdList::ExcludedFromGameReset.end());
        list.insert(list.end(), TweenIdList::GameExcludedFromGameReset.begin(),
                    TweenIdList::GameExcludedFromGameReset.end());
        return list;
    }();
    return ids;
}

void GameManagerBase::OnAwakeEvent() {
    IGameStateSource::Register(this, this);
    // Recorded now so that the first Update raises no screen change unless the size really
    // differs.
    m_OriginalRes = {engine::Screen::Width(), engine::Screen::Height()};
    SetDefaultFPS();
    GameConfig::Instance()->Debug.SpawnDeveloperOverlays();
    Storage().SetGameOverSessionAttempts(0);
    Storage().SetGameWonSessionAttempts(0);
    GameState = eGameState::Idle;
    CurrContinueAmount = 0;
    KillAllTweensWithExclusionsList();
    engine::Time::SetTimeScale(1.0f);
}

// Runs the subclass's LevelLoaded, which relies on the level number set in OnAwakeEvent.
void GameManagerBase::Start() { LevelLoaded(); }

void GameManagerBase::OnEnable() {
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Subscribe(this, &GameManagerBase::OnFirebaseRemotConfigUpdated);
}

void GameManagerBase::OnDisable() {
    // The event is static and outlives this object, so the subscription must end here.
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Unsubscribe(this,
                                                                    &GameManagerBase::OnFirebaseRemotConfigUpdated);
}

void GameManagerBase::Update() {
    const Vector2Int size{engine::Screen::Width(), engine::Screen::Height()};
    if (size == m_OriginalRes) return;
    m_OriginalRes = size;
    OnScreenChanged.Raise(size.x, size.y);
}

void GameManagerBase::OnFirebaseRemotConfigUpdated(bool) {}

// With a limit of 1, the first failure compares 0 with 1 and offers a continue; LevelContinue
// raises the count to 1, and the next failure is final.
void GameManagerBase::GameOver(bool i_ForceNoContinue) {
    if (CurrContinueAmount >= MaxContinueAmount() || i_ForceNoContinue)
        LevelFailedNoContinue();
    else
        LevelFailed();
}

void GameManagerBase::BackToIdle() {
    GameState = eGameState::Idle;
    CurrContinueAmount = 0;
    KillAllTweensWithExclusionsList();
    engine::Time::SetTimeScale(1.0f);
}

void GameManagerBase::ResetGame() {
    // Tweens are killed before the event, so those that listeners start in answer to it survive.
    // The event comes before LevelLoaded, so pooled objects are back in reserve when the new level
    // is created.
    BackToIdle();
    OnGameReset.Raise();
    LevelLoaded();
}

void GameManagerBase::ResetLevel() {
    BackToIdle();
    OnLevelReset.Raise();
    LevelLoaded();
}

void GameManagerBase::KillAllTweensWithExclusionsList() { engine::Tween::KillAll(false, IdsToExcludeFromGameReset()); }

void GameManagerBase::PauseGame() {
    // Only Playing turns into Paused, so a pause after the level has ended cannot bring it back to
    // Playing on resume. The event is raised in either case.
    if (GameState == eGameState::Playing) GameState = eGameState::Paused;
    OnGamePause.Raise();
}

void GameManagerBase::UnPauseGame() {
    if (GameState == eGameState::Paused) GameState = eGameState::Playing;
    OnGameUnPause.Raise();
}

void GameManagerBase::LevelLoaded() {
    if (AdsManager* ads = Ads()) ads->LevelLoaded();
    if (AnalyticsManager* analytics = Analytics()) analytics->LevelLoaded();
    OnLevelLoaded.Raise();
}

void GameManagerBase::StartGame() { LevelStarted(); }

void GameManagerBase::LevelStarted() {
    GameState = eGameState::Playing;
    CurrContinueAmount = 0;
    if (AnalyticsManager* analytics = Analytics()) analytics->LevelStarted();
    OnLevelStarted.Raise();
}

void GameManagerBase::LevelCompleted() {
    GameState = eGameState::Finished;
    // Counted before the services are told, so a total they read includes this win.
    Storage().SetGameWonSessionAttempts(Storage().GameWonSessionAttempts() + 1);
    if (AnalyticsManager* analytics = Analytics()) analytics->LevelCompleted();
    if (AdsManager* ads = Ads()) ads->LevelCompleted();
    OnLevelCompleted.Raise();
}

void GameManagerBase::LevelContinue() {
    GameState = eGameState::Playing;
    ++CurrContinueAmount;
    if (AnalyticsManager* analytics = Analytics()) analytics->LevelContinued();
    OnLevelContinue.Raise();
}

// Ads and analytics are not told here: a failure that may still be revived is reported only once
// it becomes final.
void GameManagerBase::LevelFailed() {
    GameState = eGameState::GamePreOver;
    OnLevelFailed.Raise();
}

void GameManagerBase::LevelFailedNoContinue() {
    GameState = eGameState::GameOver;
    Storage().SetGameOverSessionAttempts(Storage().GameOverSessionAttempts() + 1);
    if (AnalyticsManager* analytics = Analytics()) analytics->LevelFailed();
    if (AdsManager* ads = Ads()) ads->LevelFailed();
    OnLevelFailedNoContinue.Raise();
}

// Paused counts as not playing too, so a simulated ending from a pause starts on a freshly loaded
// level.
void GameManagerBase::StartIfNotPlaying() {
    if (GameState == eGameState::Playing) return;
    ResetGame();
    StartGame();
}

void GameManagerBase::SimulateLevelCompleted() {
    StartIfNotPlaying();
    LevelCompleted();
}

void GameManagerBase::SimulateLevelFailedWithRevive() {
    StartIfNotPlaying();
    // A limit of 0 would make the failure final; raising it to 1 and zeroing the count makes
    // GameOver take the revive branch. The raised limit stays in force afterwards.
    if (MaxContinueAmount() == 0) SetMaxContinueAmount(1);
    CurrContinueAmount = 0;
    GameOver(false);
}

void GameManagerBase::SimulateLevelFailed() {
    StartIfNotPlaying();
    GameOver(true);
}

void GameManagerBase::SimulatePrevLevel() {
    // Set before the reset, because the reset's LevelLoaded calls the ads manager.
    AdsManager::Instance()->SetShortcutKeyPress();
    Storage().SetCurrentLevel(std::max(Storage().CurrentLevel() - 1, Storage().DefaultStartlevel));
    ResetGame();
}

void GameManagerBase::SimulateNextLevel() {
    AdsManager::Instance()->SetShortcutKeyPress();
    Storage().SetCurrentLevel(Storage().CurrentLevel() + 1);
    ResetGame();
}

void GameManagerBase::SimulateResetLevel() {
    AdsManager::Instance()->SetShortcutKeyPress();
    // From Idle, listeners hear a game reset and a level start before the level reset itself.
    StartIfNotPlaying();
    ResetLevel();
}

void GameManagerBase::SimulateResetGame() {
    AdsManager::Instance()->SetShortcutKeyPress();
    ResetGame();
}

void GameManagerBase::SetDefaultFPS() { FrameRate::SetTarget(FrameRate::kDefault); }
