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

engine::KeyValueStore& Store() { return ProgressStore::Get(); }

int GetInt(std::string_view i_Key, int i_Default) { return static_cast<int>(Store().GetInt(i_Key, i_Default)); }
void SetInt(std::string_view i_Key, int i_Value) { Store().SetInt(i_Key, i_Value); }
// A bool is the integer 1 or 0 and reads true only as 1; absent or of another type, it reads its default.
bool GetBool(std::string_view i_Key, bool i_Default) { return Store().GetInt(i_Key, i_Default ? 1 : 0) == 1; }
void SetBool(std::string_view i_Key, bool i_Value) { Store().SetInt(i_Key, i_Value ? 1 : 0); }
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

void StorageManagerBase::OnAwakeEvent() { SetGameLaunchCount(GameLaunchCount() + 1); }

void StorageManagerBase::Update() {
    if (InterstitialCoolDownCounter <= 0) return;
    m_Timer += engine::Time::DeltaTime();
    if (m_Timer > 1.0f) {
        m_Timer = 0.0f; // the remainder is dropped
        --InterstitialCoolDownCounter;
    }
}

int StorageManagerBase::GameLaunchCount() const { return GetInt(kGameLaunchCount, 0); }
void StorageManagerBase::SetGameLaunchCount(int v) { SetInt(kGameLaunchCount, v); }
bool StorageManagerBase::IsGDPRConsentGiven() const { return GetBool(kIsGDPRConsentGiven, false); }
void StorageManagerBase::SetIsGDPRConsentGiven(bool v) { SetBool(kIsGDPRConsentGiven, v); }
int StorageManagerBase::CurrentLevelAttempts() const { return GetInt(kCurrentLevelAttempts, 0); }
void StorageManagerBase::SetCurrentLevelAttempts(int v) { SetInt(kCurrentLevelAttempts, v); }
int StorageManagerBase::TotalAttempts() const { return GetInt(kTotalAttempts, 0); }
void StorageManagerBase::SetTotalAttempts(int v) { SetInt(kTotalAttempts, v); }
int StorageManagerBase::TotalGameWins() const { return GetInt(kTotalGameWins, 0); }
void StorageManagerBase::SetTotalGameWins(int v) { SetInt(kTotalGameWins, v); }
int StorageManagerBase::HighScore() const { return GetInt(kHighScore, 0); }
void StorageManagerBase::SetHighScore(int v) { SetInt(kHighScore, v); }
int StorageManagerBase::HighScoreLevel() const { return GetInt(kHighScoreLevel, DefaultStartlevel); }
void StorageManagerBase::SetHighScoreLevel(int v) { SetInt(kHighScoreLevel, v); }
bool StorageManagerBase::IsSFXMuted() const { return GetBool(kIsSFXMuted, false); }
void StorageManagerBase::SetIsSFXMuted(bool v) { SetBool(kIsSFXMuted, v); }
bool StorageManagerBase::IsMusicMuted() const { return GetBool(kIsMusicMuted, false); }
void StorageManagerBase::SetIsMusicMuted(bool v) { SetBool(kIsMusicMuted, v); }
bool StorageManagerBase::IsVibrationOn() const { return GetBool(kIsVibrationOn, true); }
void StorageManagerBase::SetIsVibrationOn(bool v) { SetBool(kIsVibrationOn, v); }
float StorageManagerBase::MasterVolume() const { return GetVolume("MasterVolume", kDefaultMasterVolume); }
void StorageManagerBase::SetMasterVolume(float v) { SetVolume("MasterVolume", v, kDefaultMasterVolume); }
float StorageManagerBase::MusicVolume() const { return GetVolume("MusicVolume", kDefaultMusicVolume); }
void StorageManagerBase::SetMusicVolume(float v) { SetVolume("MusicVolume", v, kDefaultMusicVolume); }
float StorageManagerBase::SFXVolume() const { return GetVolume("SFXVolume", kDefaultSFXVolume); }
void StorageManagerBase::SetSFXVolume(float v) { SetVolume("SFXVolume", v, kDefaultSFXVolume); }
int StorageManagerBase::TotalVideosWatched() const { return GetInt(kTotalVideosWatched, 0); }
void StorageManagerBase::SetTotalVideosWatched(int v) { SetInt(kTotalVideosWatched, v); }
int StorageManagerBase::TotalInterstitialsWatched() const { return GetInt(kTotalInterstitialsWatched, 0); }
void StorageManagerBase::SetTotalInterstitialsWatched(int v) { SetInt(kTotalInterstitialsWatched, v); }

void StorageManagerBase::SetCurrentLevel(int i_Value) {
    if (i_Value != m_CurrentLevel) SetCurrentLevelAttempts(0);
    m_CurrentLevel = i_Value;
    if (HighScoreLevel() < i_Value) SetHighScoreLevel(i_Value);
}

void StorageManagerBase::SetCurrentScore(int i_Value) {
    m_CurrentScore = i_Value;
    if (i_Value > HighScore()) SetHighScore(i_Value);
}

void StorageManagerBase::SetGameOverSessionAttempts(int i_Value) {
    if (i_Value > m_GameOverSessionAttempts) {
        SetCurrentLevelAttempts(CurrentLevelAttempts() + 1);
        SetTotalAttempts(TotalAttempts() + 1);
        m_IsFirstAttempt = false;
    }
    m_GameOverSessionAttempts = i_Value;
}

void StorageManagerBase::SetGameWonSessionAttempts(int i_Value) {
    if (i_Value > m_GameWonSessionAttempts) {
        m_IsFirstAttempt = false;
        SetTotalGameWins(TotalGameWins() + 1);
    }
    m_GameWonSessionAttempts = i_Value;
}

std::string_view StorageManagerBase::CollectableKey(eCollectableType i_CollectableType) {
    switch (i_CollectableType) {
    case eCollectableType::Coin:
        return "Coin";
    }
    return "Coin";
}

int StorageManagerBase::CoinsAmount() const {
    if (GameConfig::Instance()->HUD.IsUseCollectables) return GetCollectable(eCollectableType::Coin);
    return GetInt(kCoinsAmount, 0);
}

void StorageManagerBase::SetCoinsAmount(int i_Value) {
    if (GameConfig::Instance()->HUD.IsUseCollectables) return SetCollectable(eCollectableType::Coin, i_Value);
    SetInt(kCoinsAmount, i_Value);
    OnCoinsAmountChanged.Raise(i_Value);
}

int StorageManagerBase::GetCollectable(eCollectableType i_CollectableType) const {
    const auto& table = GameConfig::Instance()->HUD.CollectableData;
    int initial = 0;
    if (auto it = table.find(i_CollectableType); it != table.end())
        initial = it->second.InitialValue;
    else
        engine::Log::Warning("no CollectableData for the currency \"{}\" in the HUD section; it starts at 0",
                             CollectableKey(i_CollectableType));
    return GetInt(CollectableKey(i_CollectableType), initial);
}

void StorageManagerBase::SetCollectable(eCollectableType i_CollectableType, int i_Amount) {
    const int old = GetCollectable(i_CollectableType);
    SetInt(CollectableKey(i_CollectableType), i_Amount);
    OnCollectableAmountChanged.Raise(i_CollectableType, static_cast<int>(int64_t(i_Amount) - old), i_Amount);
}

void StorageManagerBase::AddCollectable(eCollectableType i_CollectableType, int i_AddAmount) {
    SetCollectable(i_CollectableType, GetCollectable(i_CollectableType) + i_AddAmount);
}

void StorageManagerBase::SubtractCollectable(eCollectableType i_CollectableType, int i_SubtractAmount) {
    SetCollectable(i_CollectableType, GetCollectable(i_CollectableType) - i_SubtractAmount);
}

void StorageManagerBase::ClearAllData() { Store().DeleteAll(); }
