/*
 * Plays the mixer through an SDL output device, or moves its voices on by the frame's real time
 * while no device is open. With a device, SDL's audio thread pulls blocks through FillStream;
 * without one, OnLateTweens drives AdvanceClock, which mixes only when a recording wants the
 * samples. A recording begins with a provisional WAV header, which StopRecording overwrites once
 * the length is known.
 */
#include "engine/platform/Audio.h"

#include <algorithm>
#include <bit>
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
    // SDL counts bytes, the mixer frames: a stereo float frame takes 8 bytes, so 4096 bytes are
    // 512 frames.
    static_cast<Mixer*>(i_Mixer)->Mix(reinterpret_cast<float*>(o_Stream), i_Bytes / int(sizeof(float) * kChannels));
}
} // namespace

Audio::Audio(Scene& i_Scene) : m_Mixer(std::make_shared<Mixer>(kWantedRate, kChannels)) { (void)i_Scene; }

Audio::~Audio() {
    StopRecording();
    // The callback holds a raw pointer to the mixer, so the device must be closed before this
    // module gives up its share.
    CloseDevice();
}

Audio& Audio::Current() { return Scene::Current()->Module<Audio>(); }

bool Audio::OpenDevice() {
    if (m_Device) return true;
    // SDL counts these starts, so the failure path below and CloseDevice each match this one with
    // a quit.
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
    // The device opens paused, so no callback runs while the format changes; it may start only
    // once the mixer has the rate the device gave.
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
    // Takes unscaled time, because a device would also play on at real speed while the game's time
    // is slowed or stopped.
    if (!m_Device && i_UnscaledDelta > 0.0f) AdvanceClock(i_UnscaledDelta);
    m_Mixer->ReleaseFinished();
}

void Audio::AdvanceClock(float i_Seconds) {
    // The fraction of a frame is carried over so the clock does not drift: 0.0167 s at 48000 Hz is
    // 801.6 frames, of which 801 go now and 0.6 waits.
    m_PendingFrames += double(i_Seconds) * m_Mixer->SampleRate();
    auto frames = int64_t(std::floor(m_PendingFrames));
    m_PendingFrames -= double(frames);
    // Nobody hears a mix without a recording: the voices only move on, starting, advancing and ending as if mixed.
    if (!m_Recording) {
        m_Mixer->Advance(frames);
        return;
    }
    // The scratch buffers hold 1024 frames, so 2500 frames go as 1024, 1024 and 452.
    while (frames > 0) {
        const int chunk = int(std::min<int64_t>(frames, kScratchFrames));
        m_Mixer->Mix(m_DummyMix.data(), chunk);
        Record(chunk);
        frames -= chunk;
    }
}

namespace {

void PutU32(uint8_t* o_At, uint32_t i_Value) {
    for (int i = 0; i < 4; ++i) o_At[i] = uint8_t(i_Value >> (8 * i));
}

void PutU16(uint8_t* o_At, uint16_t i_Value) {
    o_At[0] = uint8_t(i_Value);
    o_At[1] = uint8_t(i_Value >> 8);
}

/// The 44-byte header of a 16-bit PCM WAV of `i_Frames` frames.
std::array<uint8_t, 44> WavHeader(int i_Rate, int i_Channels, int64_t i_Frames) {
    std::array<uint8_t, 44> h{};
    // Capped so that the RIFF size, 36 more than this, still fits 32 bits. One second of 48 kHz
    // stereo is 48000 * 2 * 2 = 192000 bytes.
    const auto data = uint32_t(std::min<int64_t>(i_Frames * i_Channels * 2, 0xffffffffLL - 36));
    std::copy_n("RIFF", 4, h.begin());
    PutU32(&h[4], 36 + data);
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    PutU32(&h[16], 16);
    PutU16(&h[20], 1);
    PutU16(&h[22], uint16_t(i_Channels));
    PutU32(&h[24], uint32_t(i_Rate));
    PutU32(&h[28], uint32_t(i_Rate * i_Channels * 2));
    PutU16(&h[32], uint16_t(i_Channels * 2));
    PutU16(&h[34], 16);
    std::copy_n("data", 4, h.begin() + 36);
    PutU32(&h[40], data);
    return h;
}

} // namespace

bool Audio::StartRecording(const std::string& i_Path) {
    StopRecording();
    m_Recording = std::fopen(i_Path.c_str(), "wb");
    if (!m_Recording) return false;
    m_RecordingFailed = false;
    m_RecordedFrames = 0;
    // Holds the first 44 bytes for the final header. A failed write here still returns true and
    // shows in StopRecording's result.
    const auto header = WavHeader(m_Mixer->SampleRate(), kChannels, 0);
    if (std::fwrite(header.data(), 1, header.size(), m_Recording) != header.size()) m_RecordingFailed = true;
    return true;
}

static_assert(std::endian::native == std::endian::little, "recordings write samples in the machine's byte order");

void Audio::Record(int i_Frames) {
    const int samples = i_Frames * kChannels;
    for (int i = 0; i < samples; ++i) {
        // A sum of voices can pass full scale, which would not fit 16 bits; clamped, 1.0 becomes
        // 32767 and -1.0 becomes -32767.
        const float v = std::clamp(m_DummyMix[size_t(i)], -1.0f, 1.0f);
        m_DummyPcm[size_t(i)] = int16_t(std::lrint(v * 32767.0f));
    }
    if (std::fwrite(m_DummyPcm.data(), sizeof(int16_t), size_t(samples), m_Recording) != size_t(samples))
        m_RecordingFailed = true;
    m_RecordedFrames += i_Frames;
}

bool Audio::StopRecording() {
    if (!m_Recording) return false;
    bool ok = !m_RecordingFailed;
    const auto header = WavHeader(m_Mixer->SampleRate(), kChannels, m_RecordedFrames);
    if (std::fseek(m_Recording, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), m_Recording) != header.size())
        ok = false;
    // Buffered writes may fail only at the flush or the close, so both count; the file is closed
    // whatever failed before.
    if (std::fflush(m_Recording) != 0 || std::ferror(m_Recording)) ok = false;
    if (std::fclose(m_Recording) != 0) ok = false;
    m_Recording = nullptr;
    return ok;
}

} // namespace engine
