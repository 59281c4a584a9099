/*
 * Turns the game's progress values into typed reads and writes on the shared progress store,
 * through small helpers that bound counts, normalise volumes and map booleans to 1 or 0. The
 * current level, the score and the session attempts live in memory, and their setters update the
 * stored records as they change. Coins have two homes, chosen by the HUD's collectables setting: a
 * plain counter, or a collectable whose changes are announced through the virtual
 * RaiseCollectableChanged.
 */
#include "storage/StorageManagerBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "config/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyValueStore.h"
#include "storage/ProgressStore.h"

namespace {

// Fetched anew on each call, because a reference kept across ProgressStore::Close would dangle.
engine::KeyValueStore& Store() { return ProgressStore::Get(); }

// Stored integers are read within a range, so a value written by hand or by an older build cannot wrap an int.
int GetInt(std::string_view i_Key, int i_Default, int i_Min, int i_Max) {
    return static_cast<int>(std::clamp<std::int64_t>(Store().GetInt(i_Key, i_Default), i_Min, i_Max));
}
int GetCount(std::string_view i_Key) { return GetInt(i_Key, 0, 0, StorageManagerBase::kMaxCount); }
void SetInt(std::string_view i_Key, int i_Value) { Store().SetInt(i_Key, i_Value); }
// Writing enforces just the lower bound, so -3 is stored as 0; the upper bound kMaxCount is
// applied when GetCount reads the value back.
void SetCount(std::string_view i_Key, int i_Value) { Store().SetInt(i_Key, std::max(i_Value, 0)); }
// One atomic, saturating step of a stored count.
void CountUp(std::string_view i_Key) { Store().AddInt(i_Key, 1, 0, StorageManagerBase::kMaxCount); }
// A bool is the integer 1 or 0 and reads true only as 1; absent or of another type, it reads its default.
bool GetBool(std::string_view i_Key, bool i_Default) { return Store().GetInt(i_Key, i_Default ? 1 : 0) == 1; }
void SetBool(std::string_view i_Key, bool i_Value) { Store().SetInt(i_Key, i_Value ? 1 : 0); }
// A NaN would pass through std::clamp unchanged, so non-finite values are caught first and become
// the default. 1.7 gives 1, while infinity gives the default. Volumes go through this on both
// reading and writing.
float Unit(float i_Value, float i_Default) {
    return std::isfinite(i_Value) ? std::clamp(i_Value, 0.0f, 1.0f) : i_Default;
}
float GetVolume(std::string_view i_Key, float i_Default) { return Unit(Store().GetFloat(i_Key, i_Default), i_Default); }
void SetVolume(std::string_view i_Key, float i_Value, float i_Default) {
    Store().SetFloat(i_Key, Unit(i_Value, i_Default));
}

constexpr float kDefaultMasterVolume = 1.0f;
constexpr float kDefaultMusicVolume = 0.7f;
constexpr float kDefaultSFXVolume = 1.0f;

constexpr const char* kGameLaunchCount = "GameLaunchCount";
constexpr const char* kIsGDPRConsentGiven = "IsGDPRConsentGiven";
constexpr const char* kCurrentLevelAttempts = "CurrentLevelAttempts";
constexpr const char* kTotalAttempts = "TotalAttempts";
constexpr const char* kTotalGameWins = "TotalGameWins";
constexpr const char* kHighScore = "HighScore";
constexpr const char* kHighScoreLevel = StorageManagerBase::kHighScoreLevelKey;
constexpr const char* kIsSFXMuted = "IsSFXMuted";
constexpr const char* kIsMusicMuted = "IsMusicMuted";
constexpr const char* kIsVibrationOn = "IsVibrationOn";
constexpr const char* kTotalVideosWatched = "TotalVideosWatched";
constexpr const char* kTotalInterstitialsWatched = "TotalInterstitialsWatched";
constexpr const char* kCoinsAmount = "CoinsAmount";

} // namespace

void StorageManagerBase::OnAwakeEvent() { CountUp(kGameLaunchCount); }

// Takes one off the cooldown once more than a second of frame time has gathered. With frames of
// 0.4 s the sum passes 1 on the third frame, at 1.2 s, and the next count again needs three
// frames. At zero the timer stands still.
void StorageManagerBase::Update() {
    if (InterstitialCoolDownCounter <= 0) return;
    m_Timer += engine::Time::DeltaTime();
    if (m_Timer > 1.0f) {
        m_Timer = 0.0f; // the remainder is dropped
        --InterstitialCoolDownCounter;
    }
}

int StorageManagerBase::GameLaunchCount() const { return GetCount(kGameLaunchCount); }
void StorageManagerBase::SetGameLaunchCount(int v) { SetCount(kGameLaunchCount, v); }
bool StorageManagerBase::IsGDPRConsentGiven() const { return GetBool(kIsGDPRConsentGiven, false); }
void StorageManagerBase::SetIsGDPRConsentGiven(bool v) { SetBool(kIsGDPRConsentGiven, v); }
int StorageManagerBase::CurrentLevelAttempts() const { return GetCount(kCurrentLevelAttempts); }
void StorageManagerBase::SetCurrentLevelAttempts(int v) { SetCount(kCurrentLevelAttempts, v); }
int StorageManagerBase::TotalAttempts() const { return GetCount(kTotalAttempts); }
void StorageManagerBase::SetTotalAttempts(int v) { SetCount(kTotalAttempts, v); }
int StorageManagerBase::TotalGameWins() const { return GetCount(kTotalGameWins); }
void StorageManagerBase::SetTotalGameWins(int v) { SetCount(kTotalGameWins, v); }
int StorageManagerBase::HighScore() const { return GetCount(kHighScore); }
void StorageManagerBase::SetHighScore(int v) { SetCount(kHighScore, v); }
// The default start level serves both as the value of a missing key and as the lower bound, so
// with a default of 1 a stored 0 reads as 1. The inner minimum keeps the lower bound from passing
// kMaxLevel, since std::clamp requires its bounds in order.
int StorageManagerBase::HighScoreLevel() const {
    return GetInt(kHighScoreLevel, DefaultStartlevel, std::min(DefaultStartlevel, kMaxLevel), kMaxLevel);
}
void StorageManagerBase::SetHighScoreLevel(int v) { SetInt(kHighScoreLevel, std::clamp(v, 0, kMaxLevel)); }
bool StorageManagerBase::IsSFXMuted() const { return GetBool(kIsSFXMuted, false); }
void StorageManagerBase::SetIsSFXMuted(bool v) { SetBool(kIsSFXMuted, v); }
bool StorageManagerBase::IsMusicMuted() const { return GetBool(kIsMusicMuted, false); }
void StorageManagerBase::SetIsMusicMuted(bool v) { SetBool(kIsMusicMuted, v); }
bool StorageManagerBase::IsVibrationOn() const {
    // Read on every saw contact: kept in memory, read again only when something was stored since.
    const engine::KeyValueStore& store = Store();
    if (m_VibrationRevision != store.Revision()) {
        m_VibrationOn = GetBool(kIsVibrationOn, true);
        m_VibrationRevision = store.Revision();
    }
    return m_VibrationOn;
}
void StorageManagerBase::SetIsVibrationOn(bool v) {
    SetBool(kIsVibrationOn, v);
    m_VibrationOn = v;
    // Taken after the write, so the next IsVibrationOn finds its cached value current and does not
    // read the key again.
    m_VibrationRevision = Store().Revision();
}
float StorageManagerBase::MasterVolume() const { return GetVolume("MasterVolume", kDefaultMasterVolume); }
void StorageManagerBase::SetMasterVolume(float v) { SetVolume("MasterVolume", v, kDefaultMasterVolume); }
float StorageManagerBase::MusicVolume() const { return GetVolume("MusicVolume", kDefaultMusicVolume); }
void StorageManagerBase::SetMusicVolume(float v) { SetVolume("MusicVolume", v, kDefaultMusicVolume); }
float StorageManagerBase::SFXVolume() const { return GetVolume("SFXVolume", kDefaultSFXVolume); }
void StorageManagerBase::SetSFXVolume(float v) { SetVolume("SFXVolume", v, kDefaultSFXVolume); }
int StorageManagerBase::TotalVideosWatched() const { return GetCount(kTotalVideosWatched); }
void StorageManagerBase::SetTotalVideosWatched(int v) { SetCount(kTotalVideosWatched, v); }
int StorageManagerBase::TotalInterstitialsWatched() const { return GetCount(kTotalInterstitialsWatched); }
void StorageManagerBase::SetTotalInterstitialsWatched(int v) { SetCount(kTotalInterstitialsWatched, v); }

// The new level is compared with the old one before it replaces it: going from 4 to 5 clears the
// level's attempts, setting 5 again keeps them. The stored high level only rises here, so
// returning to level 3 with 7 stored leaves 7.
void StorageManagerBase::SetCurrentLevel(int i_Value) {
    i_Value = std::clamp(i_Value, 0, kMaxLevel);
    if (i_Value != m_CurrentLevel) SetCurrentLevelAttempts(0);
    m_CurrentLevel = i_Value;
    if (HighScoreLevel() < i_Value) SetHighScoreLevel(i_Value);
}

// The running score is kept as given, and the stored record is written only when it is beaten; an
// equal score writes nothing.
void StorageManagerBase::SetCurrentScore(int i_Value) {
    m_CurrentScore = i_Value;
    if (i_Value > HighScore()) SetHighScore(i_Value);
}

// A rise counts as one attempt whatever its size: going from 1 to 4 adds one to each of the two
// stored counters. An equal or lower value, such as a reset to 0, just replaces the session
// number.
void StorageManagerBase::SetGameOverSessionAttempts(int i_Value) {
    if (i_Value > m_GameOverSessionAttempts) {
        CountUp(kCurrentLevelAttempts);
        CountUp(kTotalAttempts);
        m_IsFirstAttempt = false;
    }
    m_GameOverSessionAttempts = i_Value;
}

// A rise counts one win in the same way, but leaves both stored attempt counters alone.
void StorageManagerBase::SetGameWonSessionAttempts(int i_Value) {
    if (i_Value > m_GameWonSessionAttempts) {
        m_IsFirstAttempt = false;
        CountUp(kTotalGameWins);
    }
    m_GameWonSessionAttempts = i_Value;
}

std::string_view StorageManagerBase::CollectableKey(eCollectableType i_CollectableType) {
    switch (i_CollectableType) {
    case eCollectableType::Coin:
        return "Coin";
    }
    // Reached by a value without a case, which would then share the coins' key. A new currency
    // needs its own case above, or its changes would land on the coin balance.
    return "Coin";
}

// The two modes use different keys, "Coin" and "CoinsAmount", and no amount is copied between them
// here, so changing the setting changes which balance the player sees.
int StorageManagerBase::CoinsAmount() const {
    if (GameConfig::Instance()->HUD.IsUseCollectables) return GetCollectable(eCollectableType::Coin);
    return GetCount(kCoinsAmount);
}

void StorageManagerBase::SetCoinsAmount(int i_Value) {
    if (GameConfig::Instance()->HUD.IsUseCollectables) return SetCollectable(eCollectableType::Coin, i_Value);
    SetCount(kCoinsAmount, i_Value);
    // Raises the amount as stored, not as passed: setting -5 stores 0 and reports 0. In
    // collectables mode the notice comes from SetCollectable instead.
    OnCoinsAmountChanged.Raise(std::max(i_Value, 0));
}

void StorageManagerBase::AddCoinsAmount(int i_Add) {
    if (GameConfig::Instance()->HUD.IsUseCollectables) return AddCollectable(eCollectableType::Coin, i_Add);
    // The store does the addition and the bounding in one step, and its result is what listeners
    // get: 30 coins with -50 added end at 0.
    const auto amount = static_cast<int>(Store().AddInt(kCoinsAmount, i_Add, 0, kMaxCount));
    OnCoinsAmountChanged.Raise(amount);
}

namespace {
// The configured starting amount of a currency, with a warning when the HUD section has none.
int InitialAmount(StorageManagerBase::eCollectableType i_CollectableType) {
    const auto& table = GameConfig::Instance()->HUD.CollectableData;
    if (auto it = table.find(i_CollectableType); it != table.end())
        return std::clamp(it->second.InitialValue, 0, StorageManagerBase::kMaxCount);
    engine::Log::Warning("no CollectableData for the currency \"{}\" in the HUD section; it starts at 0",
                         StorageManagerBase::CollectableKey(i_CollectableType));
    return 0;
}

// The subtraction runs in 64 bits, so no pair of int amounts can overflow it before the result is
// bounded.
int Difference(std::int64_t i_New, std::int64_t i_Old) {
    return static_cast<int>(std::clamp<std::int64_t>(i_New - i_Old, INT32_MIN, INT32_MAX));
}
} // namespace

// The starting amount is an argument, so it is looked up even when the key exists, and a currency
// without a table entry logs its warning on each call. Reading does not store the starting amount.
int StorageManagerBase::GetCollectable(eCollectableType i_CollectableType) const {
    return GetInt(CollectableKey(i_CollectableType), InitialAmount(i_CollectableType), 0, kMaxCount);
}

void StorageManagerBase::SetCollectable(eCollectableType i_CollectableType, int i_Amount) {
    // Read before the write, which would otherwise overwrite the amount needed for the difference:
    // going from 100 to 40 reports -60 earned and 40 as the amount.
    const int old = GetCollectable(i_CollectableType);
    i_Amount = std::max(i_Amount, 0);
    SetInt(CollectableKey(i_CollectableType), i_Amount);
    RaiseCollectableChanged(i_CollectableType, Difference(i_Amount, old), i_Amount);
}

void StorageManagerBase::AddCollectable(eCollectableType i_CollectableType, int i_AddAmount) {
    const int old = GetCollectable(i_CollectableType);
    // The starting amount goes along as the base for a missing key: with 50 configured, a first
    // gain of 20 gives 70. The reported gain is the change that took effect, so taking 50 from 30
    // reports -30, not -50.
    const auto amount = static_cast<int>(
        Store().AddInt(CollectableKey(i_CollectableType), i_AddAmount, 0, kMaxCount, InitialAmount(i_CollectableType)));
    RaiseCollectableChanged(i_CollectableType, Difference(amount, old), amount);
}

// Negated in 64 bits because the lowest int has no positive counterpart; it is bounded to the
// highest int instead. The floor of 0 comes from AddCollectable, so callers that need the full
// price paid must check the balance first.
void StorageManagerBase::SubtractCollectable(eCollectableType i_CollectableType, int i_SubtractAmount) {
    AddCollectable(i_CollectableType,
                   static_cast<int>(std::clamp<std::int64_t>(-std::int64_t(i_SubtractAmount), INT32_MIN, INT32_MAX)));
}

void StorageManagerBase::RaiseCollectableChanged(eCollectableType i_CollectableType, int i_Earned, int i_Amount) {
    OnCollectableAmountChanged.Raise(i_CollectableType, i_Earned, i_Amount);
}

// Empties the whole shared store, including keys written by other classes. Values held in members,
// such as the current level and the session attempts, are not reset.
void StorageManagerBase::ClearAllData() { Store().DeleteAll(); }
