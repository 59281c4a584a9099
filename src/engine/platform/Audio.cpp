#include "engine/platform/Audio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Mixer.h"

namespace engine {

namespace {
constexpr int kWantedRate = 48000;
constexpr int kChannels = 2;

// Runs on SDL's audio thread. The device was opened for float samples and two channels, which SDL guarantees
// (converting for the hardware itself), so the stream is exactly the mixer's format.
void SDLCALL FillStream(void* i_Mixer, Uint8* o_Stream, int i_Bytes) {
    static_cast<Mixer*>(i_Mixer)->Mix(reinterpret_cast<float*>(o_Stream), i_Bytes / int(sizeof(float) * kChannels));
}
} // namespace

Audio::Audio(Scene& i_Scene) : m_Mixer(std::make_shared<Mixer>(kWantedRate, kChannels)) { (void)i_Scene; }

Audio::~Audio() { CloseDevice(); }

Audio& Audio::Current() { return Scene::Current()->Module<Audio>(); }

bool Audio::OpenDevice() {
    if (m_Device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!m_Warned) Log::Warning("No sound: the audio system cannot start ({})", SDL_GetError());
        m_Warned = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 512;
    want.callback = &FillStream;
    want.userdata = m_Mixer.get();
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!device) {
        if (!m_Warned) Log::Warning("No sound: no audio device can be opened ({})", SDL_GetError());
        m_Warned = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_Device = device;
    m_Mixer->SetFormat(have.freq, kChannels);
    m_PendingFrames = 0.0;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void Audio::CloseDevice() {
    if (!m_Device) return;
    // Closing waits for a running callback to return, so the mixer is the main thread's alone afterwards.
    SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::SetMasterVolume(float i_Volume) { m_Mixer->SetMasterGain(std::clamp(i_Volume, 0.0f, 1.0f)); }

float Audio::MasterVolume() const { return m_Mixer->MasterGain(); }

void Audio::OnLateTweens(float i_Delta, float i_UnscaledDelta) {
    (void)i_Delta;
    if (!m_Device && i_UnscaledDelta > 0.0f) AdvanceClock(i_UnscaledDelta);
    m_Mixer->ReleaseFinished();
}

void Audio::AdvanceClock(float i_Seconds) {
    m_PendingFrames += double(i_Seconds) * m_Mixer->SampleRate();
    auto frames = int64_t(std::floor(m_PendingFrames));
    m_PendingFrames -= double(frames);
    while (frames > 0) {
        const int chunk = int(std::min<int64_t>(frames, kScratchFrames));
        m_Mixer->Mix(m_DummyMix.data(), chunk);
        frames -= chunk;
    }
}

} // namespace engine
