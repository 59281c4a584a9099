/*
 * Plays every sound of a source on one mixer bus, which Ready takes at the first request and
 * ReleaseBus gives back on disable, destroy or destruction. Volume and mute live in the component
 * and are copied to the bus, so they can be set before a bus exists. Calls that start a sound go
 * through Ready; those that change or stop one test m_Bus and leave the mixer alone while it is
 * -1.
 */
#include "engine/platform/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/Mixer.h"

namespace engine {

AudioSource::AudioSource() = default;

// The mixer is shared, so releasing here is safe even when the scene's modules are already gone.
AudioSource::~AudioSource() { ReleaseBus(); }

void AudioSource::OnEnable() {
    if (m_PlayOnEnable) Play();
}

void AudioSource::OnDisable() { ReleaseBus(); }

void AudioSource::OnDestroy() { ReleaseBus(); }

bool AudioSource::Ready() {
    if (!IsActiveAndEnabled()) return false;
    if (m_Bus >= 0) return true;
    if (!m_Mixer) m_Mixer = GetGameObject()->GetScene()->Module<Audio>().SharedMixer();
    m_Bus = m_Mixer->CreateBus();
    if (m_Bus < 0) {
        // Warns once per source, yet each later request still tries for a bus.
        if (!m_Warned) Log::Warning("Audio source on {} stays silent: every mixer bus is taken", Name());
        m_Warned = true;
        return false;
    }
    // Settings made while no bus was held never reached the mixer, so they are applied before the
    // first voice starts.
    m_Mixer->SetBusGain(m_Bus, m_Volume);
    m_Mixer->SetBusMute(m_Bus, m_Mute);
    return true;
}

void AudioSource::ReleaseBus() {
    if (m_Bus >= 0) m_Mixer->ReleaseBus(m_Bus);
    m_Bus = -1;
    // The voice belonged to the released bus; 0 keeps SetLoop from addressing it later.
    m_ClipVoice = 0;
}

void AudioSource::SetVolume(float i_Volume) {
    m_Volume = std::clamp(i_Volume, 0.0f, 1.0f);
    if (m_Bus >= 0) m_Mixer->SetBusGain(m_Bus, m_Volume);
}

void AudioSource::SetMute(bool i_Mute) {
    m_Mute = i_Mute;
    if (m_Bus >= 0) m_Mixer->SetBusMute(m_Bus, m_Mute);
}

void AudioSource::SetLoop(bool i_Loop) {
    m_Loop = i_Loop;
    if (m_Bus >= 0 && m_ClipVoice) m_Mixer->SetLoop(m_ClipVoice, m_Loop);
}

void AudioSource::Play() {
    if (!m_Clip || !Ready()) return;
    m_Mixer->Stop(m_ClipVoice);
    m_ClipVoice = m_Mixer->Play(m_Bus, m_Clip, 1.0f, m_Loop);
}

void AudioSource::Stop() {
    if (m_Bus >= 0) m_Mixer->StopBus(m_Bus);
    m_ClipVoice = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> i_Clip, float i_VolumeScale) {
    // The negated test also turns away NaN, and Ready comes last so a refused call takes no bus.
    if (!i_Clip || !(i_VolumeScale > 0.0f) || !Ready()) return;
    m_Mixer->Play(m_Bus, std::move(i_Clip), i_VolumeScale, false);
}

bool AudioSource::IsPlaying() const { return m_Bus >= 0 && m_Mixer->IsBusPlaying(m_Bus); }

uint32_t AudioSource::PlayVoice(std::shared_ptr<const AudioClip> i_Clip, float i_Gain, bool i_Loop, float i_Pan,
                                float i_Pitch) {
    if (!i_Clip || !(i_Gain > 0.0f) || !Ready()) return 0;
    return m_Mixer->Play(m_Bus, std::move(i_Clip), i_Gain, i_Loop, i_Pan, i_Pitch);
}

void AudioSource::SetVoice(uint32_t i_Voice, float i_Gain, float i_Pan, float i_Pitch) {
    if (m_Bus >= 0) m_Mixer->SetVoice(i_Voice, i_Gain, i_Pan, i_Pitch);
}

void AudioSource::StopVoice(uint32_t i_Voice) {
    if (m_Bus >= 0) m_Mixer->Stop(i_Voice);
}

bool AudioSource::IsVoicePlaying(uint32_t i_Voice) const { return m_Bus >= 0 && m_Mixer->IsPlaying(i_Voice); }

} // namespace engine
