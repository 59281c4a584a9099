// The sound manager: audio sources (music, game effects, the saw's grinding loop, the arena's moving sounds, UI
// effects) that it plays clips on, mutes and scales by the player's stored music and effects settings and volumes,
// applied at wake and whenever a setting changes. The fight's sounds reach it through CombatSounds; sounds of the
// arena are placed around the main camera (SoundPlacement) and the moving ones follow what they belong to
// (WorldLoops). A stinger dips the music while it plays.
#pragma once
#include <cstdint>
#include <memory>

#include "core/ExecutionOrder.h"
#include "core/Singleton.h"
#include "engine/core/Math.h"
#include "feedback/WorldLoops.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
} // namespace engine
class SoundManager;

class SoundManagerBase : public Singleton<SoundManager> {
public:
    using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;

    /// Each may be absent; bound to the children of those names when the template does not set them.
    engine::Ref<engine::AudioSource> MusicSource;
    engine::Ref<engine::AudioSource> SFXGameAudioSource;
    engine::Ref<engine::AudioSource> SFXUIAudioSource;
    /// Plays the saw's grinding loop while a saw cuts; muted and scaled with the game effects.
    engine::Ref<engine::AudioSource> SFXLoopAudioSource;
    /// Plays the arena's moving sounds (engines, whistles, rolling balls); muted and scaled with the game effects.
    engine::Ref<engine::AudioSource> SFXWorldAudioSource;
    /// Played by every button press.
    AudioClipPtr UIClickSFX;
    /// The fight's effects; any may be absent, which plays nothing.
    AudioClipPtr HitSFX;
    AudioClipPtr PartBreakSFX;
    AudioClipPtr ExplosionSFX;
    AudioClipPtr CannonShotSFX;
    AudioClipPtr CoinSFX;
    AudioClipPtr SawGrindSFX;
    AudioClipPtr WinSFX;
    AudioClipPtr LoseSFX;
    /// Loops of the arena, pitched and placed as they move.
    AudioClipPtr EngineSFX;
    AudioClipPtr WhistleSFX;
    AudioClipPtr RollSFX;
    AudioClipPtr SpikeHitSFX;
    AudioClipPtr PickupBreakSFX;
    /// A cannon ball blowing up.
    AudioClipPtr BlastSFX;
    /// A coin landing on its counter; the reward dial's needle passing a section.
    AudioClipPtr CoinTickSFX;
    AudioClipPtr DialTickSFX;

    /// Seconds of real time the grinding loop goes on after the last saw contact: contacts come once a physics
    /// step, further apart in slow motion.
    static constexpr float kGrindHold = 0.15f;

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::SoundManagerBase); }
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Applies the stored mute settings.
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Runs the grinding loop and the music's dip on the frame's real time.
    void Update() override;
    /// Brings the arena's moving sounds in line with the frame's reports, after every mover has reported.
    void LateUpdate() override;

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
    virtual void OnLevelCompleted();
    virtual void OnLevelFailed();
    /// While the game is paused the arena is silent.
    virtual void OnGamePause();
    virtual void OnGameUnPause();

    /// The clip once on the game effects source, placed where `i_Point` is heard from the main camera.
    void PlaySFXAt(AudioClipPtr i_AudioClip, float i_VolumeScale, engine::Vector3 i_Point);
    /// A mover of the arena this frame (see WorldLoops::Report); heard from the next LateUpdate.
    void ReportMover(const void* i_Owner, eWorldLoop i_Kind, bool i_IsPlayer, engine::Vector3 i_Position,
                     float i_Speed);
    const WorldLoops& Movers() const { return m_Movers; }
    /// The `i_Index`th coin (from 0) of one flight landing on its counter, a little higher than the one before.
    void PlayCoinTick(int i_Index);
    /// The reward dial's needle clicking into the next section.
    void PlayDialTick();
    /// The music's level factor now: 1, or less while a stinger plays over it.
    float MusicDuck() const { return m_Duck; }

    /// A saw is cutting at the point: the grinding loop plays (from the start when it was silent) until kGrindHold
    /// passes without another contact, placed at the frame's contact nearest the camera.
    void SawContact(engine::Vector3 i_Point);
    bool IsGrinding() const { return m_GrindLeft > 0.0f; }

    /// The stored volumes, 0 to 1; setting one stores it and applies it at once.
    float MasterVolume() const;
    void SetMasterVolume(float i_Volume);
    float MusicVolume() const;
    void SetMusicVolume(float i_Volume);
    float SFXVolume() const;
    void SetSFXVolume(float i_Volume);
    /// Scales the sources by the stored volumes (each source's own volume from the template is its full level)
    /// and the mixer's master gain by the master volume.
    void ApplyVolumes();

    /// Music muted by IsMusicMuted; both effects sources by IsSFXMuted, but only while a UI source exists.
    void UpdateAudioSourcesMuteState();
    /// The stored settings ("IsMusicMuted", "IsSFXMuted", 1 = muted).
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool i_Value);
    bool IsSFXMuted() const;
    void SetIsSFXMuted(bool i_Value);

private:
    void StopGrinding();
    /// Starts or moves the grinding loop to the frame's nearest contact.
    void PlaceGrinding(const engine::Camera* i_Camera);
    /// A stinger on the game effects source, dipping the music for its length.
    void PlayStinger(const AudioClipPtr& i_Stinger);
    /// Moves the music's dip on by the frame's real time.
    void UpdateDuck(float i_Seconds);

    float m_MusicLevel = -1.0f; // the sources' template volumes, taken at wake (-1: not yet)
    float m_GameLevel = -1.0f;
    float m_LoopLevel = -1.0f;
    float m_UILevel = -1.0f;
    float m_WorldLevel = -1.0f;
    float m_GrindLeft = 0.0f;
    uint32_t m_GrindVoice = 0;
    engine::Vector3 m_GrindPoint;  // where the loop is heard from: this frame's contact nearest the camera
    float m_GrindDistance = -1.0f; // that contact's distance from the camera; -1: no contact yet this frame
    float m_Duck = 1.0f;           // the music's level factor
    float m_DuckHold = 0.0f;       // seconds of the stinger still to play
    bool m_Paused = false;
    WorldLoops m_Movers;
};
