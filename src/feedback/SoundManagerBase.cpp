#include "feedback/SoundManagerBase.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioSource.h"
#include "feedback/SoundManager.h"
#include "game/GameManagerBase.h"
#include "storage/StorageManager.h"

namespace {

void BindSource(engine::Ref<engine::AudioSource>& io_Source, engine::SetRefsContext& i_Context,
                const engine::GameObject* i_Root, std::string_view i_Name) {
    if (!io_Source) io_Source = i_Context.Optional<engine::AudioSource>(i_Root, i_Name);
}

/// The source's template volume, taken the first time it is seen.
void TakeLevel(float& io_Level, const engine::AudioSource* i_Source) {
    if (io_Level < 0.0f && i_Source) io_Level = i_Source->Volume();
}

void ScaleSource(engine::AudioSource* i_Source, float i_Level, float i_Volume) {
    if (i_Source && i_Level >= 0.0f) i_Source->SetVolume(i_Level * i_Volume);
}

} // namespace

void SoundManagerBase::SetRefs(engine::SetRefsContext& i_Context) {
    BindSource(MusicSource, i_Context, GetGameObject(), "MusicSource");
    BindSource(SFXGameAudioSource, i_Context, GetGameObject(), "SFXGameAudioSource");
    BindSource(SFXUIAudioSource, i_Context, GetGameObject(), "SFXUIAudioSource");
    BindSource(SFXLoopAudioSource, i_Context, GetGameObject(), "SFXLoopAudioSource");
}

void SoundManagerBase::OnAwakeEvent() {
    UpdateAudioSourcesMuteState();
    ApplyVolumes();
}

void SoundManagerBase::OnEnable() {
    GameManagerBase::OnGameReset.Subscribe(this, &SoundManagerBase::OnGameReset);
    GameManagerBase::OnLevelCompleted.Subscribe(this, &SoundManagerBase::OnLevelCompleted);
    GameManagerBase::OnLevelFailed.Subscribe(this, &SoundManagerBase::OnLevelFailed);
}

void SoundManagerBase::OnDisable() {
    GameManagerBase::OnGameReset.Unsubscribe(this, &SoundManagerBase::OnGameReset);
    GameManagerBase::OnLevelCompleted.Unsubscribe(this, &SoundManagerBase::OnLevelCompleted);
    GameManagerBase::OnLevelFailed.Unsubscribe(this, &SoundManagerBase::OnLevelFailed);
    StopGrinding();
    m_CoinTickCount = 0;
}

void SoundManagerBase::OnGameReset() {
    StopGrinding();
    m_CoinTickCount = 0;
}

void SoundManagerBase::OnLevelCompleted() {
    StopGrinding();
    PlaySFX(WinSFX, 0.7f);
}

void SoundManagerBase::OnLevelFailed() {
    StopGrinding();
    PlaySFX(LoseSFX, 0.7f);
}

void SoundManagerBase::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    if (m_GrindLeft > 0.0f) {
        m_GrindLeft -= dt;
        if (m_GrindLeft <= 0.0f) StopGrinding();
    }
    int kept = 0;
    for (int i = 0; i < m_CoinTickCount; ++i) {
        float& left = m_CoinTicks[size_t(i)];
        left -= dt;
        if (left <= 0.0f)
            PlaySFX(CoinSFX, 0.8f);
        else
            m_CoinTicks[size_t(kept++)] = left;
    }
    m_CoinTickCount = kept;
}

void SoundManagerBase::SawContact() {
    engine::AudioSource* loop = SFXLoopAudioSource.Get();
    if (!loop || !SawGrindSFX) return;
    if (m_GrindLeft <= 0.0f || !loop->IsPlaying()) {
        loop->SetClip(SawGrindSFX);
        loop->SetLoop(true);
        loop->Play();
    }
    m_GrindLeft = kGrindHold;
}

void SoundManagerBase::StopGrinding() {
    m_GrindLeft = 0.0f;
    if (engine::AudioSource* loop = SFXLoopAudioSource.Get()) loop->Stop();
}

void SoundManagerBase::PlayCoinTicks(int i_Count, float i_Delay, float i_Spacing) {
    for (int i = 0; i < i_Count && m_CoinTickCount < kMaxCoinTicks; ++i)
        m_CoinTicks[size_t(m_CoinTickCount++)] = std::max(0.0f, i_Delay + float(i) * i_Spacing);
}

float SoundManagerBase::MasterVolume() const { return StorageManager::Instance()->MasterVolume(); }
float SoundManagerBase::MusicVolume() const { return StorageManager::Instance()->MusicVolume(); }
float SoundManagerBase::SFXVolume() const { return StorageManager::Instance()->SFXVolume(); }

void SoundManagerBase::SetMasterVolume(float i_Volume) {
    StorageManager::Instance()->SetMasterVolume(i_Volume);
    ApplyVolumes();
}

void SoundManagerBase::SetMusicVolume(float i_Volume) {
    StorageManager::Instance()->SetMusicVolume(i_Volume);
    ApplyVolumes();
}

void SoundManagerBase::SetSFXVolume(float i_Volume) {
    StorageManager::Instance()->SetSFXVolume(i_Volume);
    ApplyVolumes();
}

void SoundManagerBase::ApplyVolumes() {
    TakeLevel(m_MusicLevel, MusicSource.Get());
    TakeLevel(m_GameLevel, SFXGameAudioSource.Get());
    TakeLevel(m_LoopLevel, SFXLoopAudioSource.Get());
    TakeLevel(m_UILevel, SFXUIAudioSource.Get());
    const float music = MusicVolume(), effects = SFXVolume();
    ScaleSource(MusicSource.Get(), m_MusicLevel, music);
    ScaleSource(SFXGameAudioSource.Get(), m_GameLevel, effects);
    ScaleSource(SFXLoopAudioSource.Get(), m_LoopLevel, effects);
    ScaleSource(SFXUIAudioSource.Get(), m_UILevel, effects);
    if (engine::Scene::Current()) engine::Audio::Current().SetMasterVolume(MasterVolume());
}

bool SoundManagerBase::IsMusicMuted() const { return StorageManager::Instance()->IsMusicMuted(); }
void SoundManagerBase::SetIsMusicMuted(bool i_Value) { StorageManager::Instance()->SetIsMusicMuted(i_Value); }
bool SoundManagerBase::IsSFXMuted() const { return StorageManager::Instance()->IsSFXMuted(); }
void SoundManagerBase::SetIsSFXMuted(bool i_Value) { StorageManager::Instance()->SetIsSFXMuted(i_Value); }

void SoundManagerBase::UpdateAudioSourcesMuteState() {
    if (engine::AudioSource* music = MusicSource.Get()) music->SetMute(IsMusicMuted());
    if (engine::AudioSource* ui = SFXUIAudioSource.Get()) {
        const bool muted = IsSFXMuted();
        ui->SetMute(muted);
        if (engine::AudioSource* game = SFXGameAudioSource.Get()) game->SetMute(muted);
        if (engine::AudioSource* loop = SFXLoopAudioSource.Get()) loop->SetMute(muted);
    }
}

void SoundManagerBase::PlayUIClickSound() {
    if (engine::AudioSource* ui = SFXUIAudioSource.Get()) ui->PlayOneShot(UIClickSFX);
}

void SoundManagerBase::PlaySFX(AudioClipPtr i_AudioClip, float i_VolumeScale) {
    if (i_VolumeScale <= 0.0f) return;
    if (engine::AudioSource* game = SFXGameAudioSource.Get()) game->PlayOneShot(std::move(i_AudioClip), i_VolumeScale);
}

void SoundManagerBase::PlayMusic(AudioClipPtr i_AudioClip) {
    if (engine::AudioSource* music = MusicSource.Get()) music->SetClip(std::move(i_AudioClip));
    PlayMusic();
}

void SoundManagerBase::PlayMusic() {
    if (engine::AudioSource* music = MusicSource.Get()) music->Play();
}

void SoundManagerBase::ToggleMusicMute() { SetMusicMute(!IsMusicMuted()); }

void SoundManagerBase::SetMusicMute(bool i_IsMute) {
    SetIsMusicMuted(i_IsMute);
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::ToggleSFXMute() { SetSFXMute(!IsSFXMuted()); }

void SoundManagerBase::SetSFXMute(bool i_IsMute) {
    SetIsSFXMuted(i_IsMute);
    UpdateAudioSourcesMuteState();
}
