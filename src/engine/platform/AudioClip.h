// Audio clips: mono or stereo float samples at a sample rate, synthesised in code or loaded from WAV files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An immutable sound. Samples are interleaved (left, right for stereo) floats, nominally in [-1, 1].
/// Clips are shared: audio sources and the mixer hold them by shared pointer, so a clip outlives its last voice.
class AudioClip {
public:
    /// A clip of `i_Channels` (1 or 2) interleaved channels at `i_SampleRate` Hz; a trailing partial frame is
    /// dropped and non-finite samples read as silence. Null when the shape is impossible.
    static std::shared_ptr<AudioClip> FromSamples(std::string i_Name, int i_Channels, int i_SampleRate,
                                                  std::vector<float> i_Samples);
    /// Loads a WAV file of any format SDL reads, converted to float; more than two channels are mixed down to
    /// stereo. Null (and a logged warning) when the file cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& i_Path);
    /// As LoadWav, from a WAV file's bytes in memory.
    static std::shared_ptr<AudioClip> FromWavBytes(const void* i_Data, size_t i_Size, std::string i_Name);

    /// Writes the clip as a 16-bit PCM WAV file (samples clipped to [-1, 1]); false when the file cannot be written.
    bool SaveWav(const std::string& i_Path) const;

    const std::string& Name() const { return m_Name; }
    int Channels() const { return m_Channels; }
    /// Frames per second.
    int SampleRate() const { return m_SampleRate; }
    /// Number of frames (one sample per channel each).
    int64_t Frames() const { return int64_t(m_Samples.size()) / m_Channels; }
    /// Length in seconds.
    float Length() const { return float(double(Frames()) / m_SampleRate); }
    const std::vector<float>& Samples() const { return m_Samples; }
    /// Largest absolute sample value.
    float Peak() const;

private:
    AudioClip() = default;
    std::string m_Name;
    int m_Channels = 1;
    int m_SampleRate = 48000;
    std::vector<float> m_Samples;
};

} // namespace engine
