#include "feedback/SoundManagerBase.h"

#include "engine/platform/AudioSource.h"
#include "feedback/SoundManager.h"
#include "game/GameManagerBase.h"
#include "storage/StorageManager.h"

namespace {

void BindSource(engine::Ref<engine::AudioSource>& io_Source, engine::SetRefsContext& i_Context,
                const engine::GameObject* i_Root, std::string_view i_Name) {
    if (!io_Source) io_Source = i_Context.Optional<engine::AudioSource>(i_Root, i_Name);
}

} // namespace

void SoundManagerBase::SetRefs(engine::SetRefsContext& i_Context) {
    BindSource(MusicSource, i_Context, GetGameObject(), "MusicSource");
    BindSource(SFXGameAudioSource, i_Context, GetGameObject(), "SFXGameAudioSource");
    BindSource(SFXUIAudioSource, i_Context, GetGameObject(), "SFXUIAudioSource");
}

void SoundManagerBase::OnAwakeEvent() { UpdateAudioSourcesMuteState(); }

void SoundManagerBase::OnEnable() { GameManagerBase::OnGameReset.Subscribe(this, &SoundManagerBase::OnGameReset); }

void SoundManagerBase::OnDisable() { GameManagerBase::OnGameReset.Unsubscribe(this, &SoundManagerBase::OnGameReset); }

void SoundManagerBase::OnGameReset() {}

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
