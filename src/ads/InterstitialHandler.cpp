/*
 * Decides at a level end, or on a time-based request, whether an interstitial is due, and asks the
 * ads manager to show it. A request has to pass the remote switch and the minimum level; after
 * that a time-based one needs only the cool-down, while a level end goes through the pending flag,
 * the remote counter and the local countdown. The countdowns and the flag live in the handler; the
 * seconds left of the cool-down come from storage, and this code only reads them.
 */
#include "ads/InterstitialHandler.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/StorageManager.h"

namespace {

const FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }

} // namespace

// Zero or a negative remote value switches the countdown off for that type; TimeBased has no
// counter and gives false.
bool InterstitialHandler::IsInterstitialRemoteCounterPositive(InterstitialType i_Type) const {
    switch (i_Type) {
    case InterstitialType::LevelFailed:
        return IsInterstitialRemoteLevelFailedCounterPositive();
    case InterstitialType::LevelCompleted:
        return IsInterstitialRemoteLevelCompletedCounterPositive();
    case InterstitialType::TimeBased:
        break;
    }
    return false;
}

int InterstitialHandler::GetInterstitialCounter(InterstitialType i_Type) {
    switch (i_Type) {
    case InterstitialType::LevelFailed:
        // Below zero stands for "not loaded": with -1 here and 3 in the remote settings this
        // returns 3, and later calls keep the local value, whatever the remote one becomes, until
        // it is negative again.
        if (m_InterstitialLevelFailedCounter < 0)
            m_InterstitialLevelFailedCounter = Remote().InterstitialLevelFailedCounter.Value();
        return m_InterstitialLevelFailedCounter;
    case InterstitialType::LevelCompleted:
        if (m_InterstitialLevelCompleteCounter < 0)
            m_InterstitialLevelCompleteCounter = Remote().InterstitialLevelCompleteCounter.Value();
        return m_InterstitialLevelCompleteCounter;
    case InterstitialType::TimeBased:
        break;
    }
    return 0;
}

void InterstitialHandler::SetInterstitialCounter(InterstitialType i_Type, int i_Value) {
    if (i_Type == InterstitialType::LevelFailed) m_InterstitialLevelFailedCounter = i_Value;
    if (i_Type == InterstitialType::LevelCompleted) m_InterstitialLevelCompleteCounter = i_Value;
}

void InterstitialHandler::DecreaseInterstitialCounter(InterstitialType i_Type) {
    if (i_Type == InterstitialType::TimeBased) return;
    SetInterstitialCounter(i_Type, GetInterstitialCounter(i_Type) - 1);
}

int InterstitialHandler::CurrentLevel() const {
    // The level number analytics reports, so that the minimum-level rule and the reported label agree; without an
    // analytics manager in the scene, the stored number.
    if (const AnalyticsManager* analytics = AnalyticsManager::Existing()) return analytics->CurrentLevel();
    return StorageManager::Instance()->CurrentLevel();
}

bool InterstitialHandler::IsInterstitialRemotelyEnabled() const { return Remote().IsInterstitialEnabled.Value(); }
bool InterstitialHandler::IsInterstitialRemoteLevelFailedCounterPositive() const {
    return Remote().InterstitialLevelFailedCounter.Value() > 0;
}
bool InterstitialHandler::IsInterstitialRemoteLevelCompletedCounterPositive() const {
    return Remote().InterstitialLevelCompleteCounter.Value() > 0;
}
int InterstitialHandler::InterstitialCoolDownCounter() const {
    return StorageManager::Instance()->InterstitialCoolDownCounter;
}
int InterstitialHandler::InterstitialCoolDown() const { return Remote().InterstitialCoolDown.Value(); }
int InterstitialHandler::InterstitialMinLevel() const { return Remote().InterstitialMinLevel.Value(); }

void InterstitialHandler::ShowInterstitial() { AdsManager::Instance()->ShowInterstitial({}, "None"); }

void InterstitialHandler::TryShowInterstitial(InterstitialType i_InterstitialType) {
    if (!IsInterstitialRemotelyEnabled()) return;
    // Both checks come before any change of state, so level ends below the minimum level do not
    // use up the countdown.
    if (CurrentLevel() < InterstitialMinLevel()) return;
    if (i_InterstitialType == InterstitialType::TimeBased) {
        if (IsInterstitialCoolDownSatisfied()) ShowInterstitial();
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    // While one is pending, neither type's counter moves, and a level end of either type can show
    // it.
    if (m_IsInterstitialPendingToShow) {
        if (IsInterstitialCoolDownSatisfied() && ads->IsInterstitialLoaded()) {
            ShowInterstitial();
            m_IsInterstitialPendingToShow = false;
        }
        return;
    }
    if (!IsInterstitialRemoteCounterPositive(i_InterstitialType)) return;
    DecreaseInterstitialCounter(i_InterstitialType);
    // Starting from -1 with a remote counter of 3, three level ends of one type read 2, 1 and 0
    // here, so the third one is due.
    if (GetInterstitialCounter(i_InterstitialType) != 0) return;
    if (!IsInterstitialCoolDownSatisfied()) {
        // The -1 makes the next read reload the remote counter, so a full countdown begins once
        // the pending interstitial has shown.
        SetInterstitialCounter(i_InterstitialType, -1);
        m_IsInterstitialPendingToShow = true;
        return;
    }
    if (ads->IsInterstitialLoaded()) {
        ShowInterstitial();
        SetInterstitialCounter(i_InterstitialType, -1);
        return;
    }
    m_IsInterstitialPendingToShow = true;
}
