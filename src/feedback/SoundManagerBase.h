// The sound manager: three audio sources (music, game effects, UI effects) that it plays clips on and mutes by the
// player's stored music and effects settings, applied at wake and whenever a setting changes.
#pragma once
#include <memory>

#include "core/ExecutionOrder.h"
#include "core/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine
class SoundManager;

class SoundManagerBase : public Singleton<SoundManager> {
public:
    using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;

    /// Each may be absent; bound to the children of those names when the template does not set them.
    engine::Ref<engine::AudioSource> MusicSource;
    engine::Ref<engine::AudioSource> SFXGameAudioSource;
    engine::Ref<engine::AudioSource> SFXUIAudioSource;
    /// Played by every button press.
    AudioClipPtr UIClickSFX;

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::SoundManagerBase); }
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Applies the stored mute settings.
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnGameReset();
    /// The UI click once on the UI source, over whatever it plays.
    virtual void PlayUIClickSound();
    /// The clip once on the game effects source at the volume scale; nothing for a scale of 0 or less.
    virtual void PlaySFX(AudioClipPtr i_AudioClip, float i_VolumeScale);
    /// Sets the music source's clip and starts it.
    virtual void PlayMusic(AudioClipPtr i_AudioClip);
    virtual void PlayMusic();
    virtual void ToggleMusicMute();
    /// Stores the setting at once, then mutes the sources by it.
    virtual void SetMusicMute(bool i_IsMute);
    virtual void ToggleSFXMute();
    virtual void SetSFXMute(bool i_IsMute);

    /// Music muted by IsMusicMuted; both effects sources by IsSFXMuted, but only while a UI source exists.
    void UpdateAudioSourcesMuteState();
    /// The stored settings ("IsMusicMuted", "IsSFXMuted", 1 = muted).
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool i_Value);
    bool IsSFXMuted() const;
    void SetIsSFXMuted(bool i_Value);
};
