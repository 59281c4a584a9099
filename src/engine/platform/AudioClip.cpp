/*
 * Turns WAV data from a file or from memory into clips of interleaved float samples, and writes
 * clips back as 16-bit PCM. LoadWav and FromWavBytes only open a stream; ReadWav decodes and
 * converts it, then hands the samples to FromSamples, which checks the format and cleans the
 * values. A load that fails logs a warning and gives null.
 */
#include "engine/platform/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Reads a whole WAV through SDL and converts it to interleaved float with one or two channels.
std::shared_ptr<AudioClip> ReadWav(SDL_RWops* i_Stream, const std::string& i_Name) {
    if (!i_Stream) {
        Log::Warning("Sound {} cannot be opened: {}", i_Name, SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec source{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, on failure too, so no path here closes it. The buffer is
    // SDL's and goes back through SDL_FreeWAV.
    if (!SDL_LoadWAV_RW(i_Stream, 1, &source, &buffer, &length)) {
        Log::Warning("Sound {} is not a readable WAV file: {}", i_Name, SDL_GetError());
        return nullptr;
    }
    const int channels = source.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    // The same rate on both sides means no resampling. The result is negative on error and 0 when
    // the data already has the wanted format.
    const int needed = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_F32SYS,
                                         Uint8(channels), source.freq);
    if (needed < 0) {
        Log::Warning("Sound {} has a format that cannot be converted: {}", i_Name, SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place and the data may grow: 1000 bytes of 16-bit mono end as 2000 bytes of
    // float.
    std::vector<Uint8> bytes(size_t(length) * size_t(needed ? cvt.len_mult : 1));
    if (length) std::memcpy(bytes.data(), buffer, length);
    SDL_FreeWAV(buffer);
    size_t converted = length;
    if (needed) {
        cvt.buf = bytes.data();
        cvt.len = int(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Sound {} could not be converted: {}", i_Name, SDL_GetError());
            return nullptr;
        }
        converted = size_t(cvt.len_cvt);
    }
    std::vector<float> samples(converted / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    auto clip = AudioClip::FromSamples(i_Name, channels, source.freq, std::move(samples));
    // FromSamples accepts an empty list, but a sound file without a single frame counts as a
    // failed load.
    if (!clip || clip->Frames() == 0) {
        Log::Warning("Sound {} holds no samples", i_Name);
        return nullptr;
    }
    return clip;
}

// Write errors stay in the stream's error flag, which SaveWav reads once at the end.
void PutU16(std::FILE* f, unsigned v) {
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void PutU32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string i_Name, int i_Channels, int i_SampleRate,
                                                  std::vector<float> i_Samples) {
    if ((i_Channels != 1 && i_Channels != 2) || i_SampleRate <= 0) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_Name = std::move(i_Name);
    clip->m_Channels = i_Channels;
    clip->m_SampleRate = i_SampleRate;
    // Drops an incomplete last frame: 7 stereo samples become 6.
    i_Samples.resize(i_Samples.size() - i_Samples.size() % size_t(i_Channels));
    // A NaN or infinity would poison the whole mix, so outside data is cleaned here once.
    for (float& s : i_Samples)
        if (!std::isfinite(s)) s = 0.0f;
    clip->m_Samples = std::move(i_Samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& i_Path) {
    // Only a regular file: opening a pipe in a sound's place would block for ever.
    std::error_code error;
    // The error code keeps a failed file check from throwing; the null stream then takes ReadWav's
    // warning path.
    if (!std::filesystem::is_regular_file(i_Path, error)) return ReadWav(nullptr, i_Path);
    return ReadWav(SDL_RWFromFile(i_Path.c_str(), "rb"), i_Path);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(const void* i_Data, size_t i_Size, std::string i_Name) {
    // SDL takes the size as an int, hence the cap. The caller's memory is read only during this
    // call, as the clip holds its own samples.
    return ReadWav(SDL_RWFromConstMem(i_Data, int(std::min<size_t>(i_Size, size_t(INT32_MAX)))), i_Name);
}

bool AudioClip::SaveWav(const std::string& i_Path) const {
    std::FILE* f = std::fopen(i_Path.c_str(), "wb");
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(m_Samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    PutU32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutU32(f, 16);
    PutU16(f, 1); // integer PCM
    PutU16(f, unsigned(m_Channels));
    PutU32(f, uint32_t(m_SampleRate));
    PutU32(f, uint32_t(m_SampleRate * m_Channels * 2));
    PutU16(f, unsigned(m_Channels * 2));
    PutU16(f, 16);
    std::fwrite("data", 1, 4, f);
    PutU32(f, dataBytes);
    // The cast through int16_t keeps the two's complement bits: -1.0 becomes -32767, or 0x8001,
    // written as 01 80.
    for (float s : m_Samples) PutU16(f, unsigned(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)))));
    // The flag must be read before fclose ends the stream; the close runs either way, since its
    // last flush can fail too.
    const bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

// Gives 0 for an empty clip, and can pass 1 because FromSamples does not clamp.
float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : m_Samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace engine
