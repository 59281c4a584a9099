// A scene component that plays clips through the scene's mixer: one clip of its own (optionally looping) plus
// any number of overlapping one-shots, all under the source's volume and mute.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class Mixer;

/// A source plays only while active and enabled: disabling or deactivating it stops everything it plays.
class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return m_Clip; }
    /// The clip Play starts; changing it leaves what is already playing alone.
    void SetClip(std::shared_ptr<const AudioClip> i_Clip) { m_Clip = std::move(i_Clip); }
    /// 0 to 1; applies at once to everything the source is playing, one-shots included.
    float Volume() const { return m_Volume; }
    void SetVolume(float i_Volume);
    /// A muted source is silent, but what it plays goes on (and ends) as if heard.
    bool Mute() const { return m_Mute; }
    void SetMute(bool i_Mute);
    /// Whether the source's own clip starts again at its end; changes a playing clip too.
    bool Loop() const { return m_Loop; }
    void SetLoop(bool i_Loop);
    /// Plays the clip each time the source becomes active and enabled.
    bool PlayOnEnable() const { return m_PlayOnEnable; }
    void SetPlayOnEnable(bool i_Play) { m_PlayOnEnable = i_Play; }

    /// Starts the source's clip from its beginning, cutting the clip's previous playing (one-shots go on).
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Plays a clip once over whatever else plays, at the source's volume times `i_VolumeScale`. A scale of 0 or
    /// less, or no clip, plays nothing.
    void PlayOneShot(std::shared_ptr<const AudioClip> i_Clip, float i_VolumeScale = 1.0f);
    /// True while the clip or any one-shot of this source is playing (muted or not).
    bool IsPlaying() const;

    /// A voice of its own under the source's volume and mute, placed in the stereo field: the clip at
    /// `i_Gain` × the source's volume, `i_Pan` from -1 (left) to 1 (right), `i_Pitch` times its rate, looping or
    /// once. Stop ends it with the rest. 0 when nothing can play (no clip, a gain of 0 or less, no free voice).
    uint32_t PlayVoice(std::shared_ptr<const AudioClip> i_Clip, float i_Gain, bool i_Loop, float i_Pan = 0.0f,
                       float i_Pitch = 1.0f);
    /// Moves a voice of PlayVoice to new settings; a stale voice is ignored.
    void SetVoice(uint32_t i_Voice, float i_Gain, float i_Pan, float i_Pitch);
    void StopVoice(uint32_t i_Voice);
    /// Whether a voice of PlayVoice still plays.
    bool IsVoicePlaying(uint32_t i_Voice) const;

private:
    /// The mixer bus, taken on first need while active and enabled; false when the source cannot play.
    bool Ready();
    void ReleaseBus();

    std::shared_ptr<const AudioClip> m_Clip;
    float m_Volume = 1.0f;
    bool m_Mute = false;
    bool m_Loop = false;
    bool m_PlayOnEnable = false;
    bool m_Warned = false;
    std::shared_ptr<Mixer> m_Mixer;
    int m_Bus = -1;
    uint32_t m_ClipVoice = 0;
};

} // namespace engine
