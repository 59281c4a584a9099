// The software mixer: voices of clips summed in float, each scaled by its own gain and stereo pan, its bus (one audio
// source's volume and mute) and the master gain, then clipped to [-1, 1]. The device's audio thread calls Mix;
// everything else is main thread.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {

class AudioClip;

/// One playing voice; 0 means none. Goes stale when the voice ends, after which operations on it are ignored.
using VoiceId = uint32_t;

/// Voices and buses live in fixed tables guarded by one mutex that each side holds only briefly (the main thread for a
/// few stores per call, the audio thread for one block's mix), so mixing never allocates and never frees: clips of
/// ended voices are let go on the main thread by ReleaseFinished. A change of a voice's gain or pan, or of its bus's
/// gain, is ramped over the next mixed block, so levels that follow the game frame by frame do not click.
class Mixer {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kMaxBuses = 256;

    /// Output at `i_SampleRate` Hz with `i_Channels` (1 or 2) interleaved channels.
    explicit Mixer(int i_SampleRate = 48000, int i_Channels = 2);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Changes the output format to what the device gives; playing voices keep their place.
    void SetFormat(int i_SampleRate, int i_Channels);
    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }

    /// A bus at gain 1, not muted; -1 when every bus is taken.
    int CreateBus();
    /// Stops the bus's voices and frees the bus.
    void ReleaseBus(int i_Bus);
    /// Scales every voice of the bus, playing ones included.
    void SetBusGain(int i_Bus, float i_Gain);
    /// A muted bus is silent but its voices go on playing (and end) as if heard.
    void SetBusMute(int i_Bus, bool i_Mute);
    /// Scales the whole mix.
    void SetMasterGain(float i_Gain);
    float MasterGain() const;

    /// Starts the clip from its beginning on the bus at the gain, `i_Pan` from -1 (left) to 1 (right) and `i_Pitch`
    /// times its own rate. When VoiceLimit voices play already, the quietest voice that does not loop makes way:
    /// the one with the least of its gain times the part of its clip still to play, so of two equal voices the
    /// older one (loops are never cut). 0 when the clip is empty, the bus unknown or no voice can be had.
    VoiceId Play(int i_Bus, std::shared_ptr<const AudioClip> i_Clip, float i_Gain, bool i_Loop, float i_Pan = 0.0f,
                 float i_Pitch = 1.0f);
    /// Changes a playing voice's gain, pan (-1 to 1) and pitch (a rate factor, 0.05 to 8).
    void SetVoice(VoiceId i_Voice, float i_Gain, float i_Pan, float i_Pitch);
    void Stop(VoiceId i_Voice);
    /// Stops every voice of the bus.
    void StopBus(int i_Bus);
    /// Makes a playing voice loop or end at its clip's end.
    void SetLoop(VoiceId i_Voice, bool i_Loop);
    bool IsPlaying(VoiceId i_Voice) const;
    /// Where a playing voice is in its clip, in clip frames; -1 for a stale voice.
    double Position(VoiceId i_Voice) const;
    /// True while any voice of the bus plays.
    bool IsBusPlaying(int i_Bus) const;
    /// Number of voices playing.
    int PlayingCount() const;
    /// At most this many voices play at once (1 to kMaxVoices; kMaxVoices at first). Lowering it cuts nothing
    /// already playing: new voices make way until the count is back under it.
    void SetVoiceLimit(int i_Voices);
    int VoiceLimit() const;
    /// Lets go of the clips of ended voices; main thread, once a frame.
    void ReleaseFinished();

    /// Overwrites `o_Out` with `i_Frames` interleaved frames of the mix and moves every voice on. Allocates nothing;
    /// safe from the audio thread.
    void Mix(float* o_Out, int i_Frames);
    /// Moves every voice on by `i_Frames` output frames exactly as Mix would, ending the voices Mix would end at
    /// the same frame, without making any sound: for when nothing hears the mix. Mixing afterwards goes on from
    /// where the voices are, sample for sample as if every frame had been mixed.
    void Advance(int64_t i_Frames);
    /// Number of Mix calls so far (any thread).
    uint64_t MixCount() const { return m_MixCount.load(std::memory_order_relaxed); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> Clip; // set and cleared on the main thread only
        const float* Samples = nullptr;
        int64_t Frames = 0;
        int ClipChannels = 1;
        int ClipRate = 48000;
        double Position = 0.0; // in clip frames
        float Gain = 1.0f;
        float Pan = 0.0f;
        float Pitch = 1.0f;
        float AppliedLeft = 0.0f; // the channel gains the last block ended on, where the next block's ramp starts
        float AppliedRight = 0.0f;
        bool Fresh = true; // no block mixed yet: starts at its gains without a ramp
        int Bus = -1;
        uint32_t Generation = 0;
        uint64_t Started = 0; // start order, for choosing which voice makes way
        bool Loop = false;
        bool Playing = false;
    };
    struct Bus {
        float Gain = 1.0f;
        bool Mute = false;
        bool Used = false;
    };

    Voice* Find(VoiceId i_Voice);
    const Voice* Find(VoiceId i_Voice) const;
    int FreeVoiceSlot() const;
    void MixVoice(Voice& i_Voice, float* o_Out, int i_Frames, float i_Gain) const;
    /// The frame step of a voice at the output rate, and the channel gains its block ramps to.
    double Step(const Voice& i_Voice) const;
    static void TargetGains(const Voice& i_Voice, float i_Gain, float& o_Left, float& o_Right);
    void AdvanceVoice(Voice& i_Voice, int64_t i_Frames, float i_Gain) const;

    mutable std::mutex m_Mutex;
    std::atomic<int> m_SampleRate;
    std::atomic<int> m_Channels;
    float m_MasterGain = 1.0f;
    int m_VoiceLimit = kMaxVoices;
    uint64_t m_StartCounter = 0;
    std::array<Voice, kMaxVoices> m_Voices;
    std::array<Bus, kMaxBuses> m_Buses;
    std::atomic<uint64_t> m_MixCount{0};
    // Clips taken out of ended voices under the lock and released after it, so no free happens while locked.
    std::array<std::shared_ptr<const AudioClip>, kMaxVoices> m_DummyReleased;
};

} // namespace engine
