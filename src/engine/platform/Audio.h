// The audio module: the output device (SDL) and the mixer every audio source plays through.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class Mixer;

/// Until a device is open (and when none can be opened) the mixer runs on the frame clock instead, unheard, so
/// sounds still start and end on time and a game without sound behaves exactly like one with it. Unless a
/// recording takes the sound, nothing is mixed then: the voices are only moved on, to the same frames.
class Audio final : public SceneModule {
public:
    explicit Audio(Scene& i_Scene);
    ~Audio() override;
    int Priority() const override { return int(eModuleOrder::Audio); }
    /// Lets go of ended voices; without a device, also moves the voices on by the frame's real time (mixed into a
    /// scratch buffer only for a recording).
    void OnLateTweens(float i_Delta, float i_UnscaledDelta) override;

    /// Opens the default output device, asking for 48 kHz stereo float and taking the rate it gives. False when
    /// no device can be opened: sound stays silent, with one logged warning for the module's life.
    bool OpenDevice();
    /// Closes the device; the mixer goes back to the frame clock.
    void CloseDevice();
    bool HasDevice() const { return m_Device != 0; }

    /// Without a device, writes everything the frame clock mixes from now on to a 16-bit stereo WAV file, so a
    /// headless run records what a player would have heard. False when the file cannot be created.
    bool StartRecording(const std::string& i_Path);
    /// Finishes the WAV's header and closes the file; false when anything of it could not be written (or nothing
    /// was being recorded).
    bool StopRecording();
    bool IsRecording() const { return m_Recording != nullptr; }
    /// Frames written to the recording so far.
    int64_t RecordedFrames() const { return m_RecordedFrames; }

    Mixer& GetMixer() { return *m_Mixer; }
    /// The mixer, shared with the audio sources so it outlives every one of them.
    const std::shared_ptr<Mixer>& SharedMixer() const { return m_Mixer; }
    /// Scales everything heard, 0 to 1.
    void SetMasterVolume(float i_Volume);
    float MasterVolume() const;

    /// The current scene's audio module.
    static Audio& Current();

private:
    /// Moves the voices on by `i_Seconds` of output, standing in for a device; mixed into scratch when recording.
    void AdvanceClock(float i_Seconds);
    /// Appends the scratch mix's first `i_Frames` frames to the recording.
    void Record(int i_Frames);

    static constexpr int kScratchFrames = 1024;
    std::shared_ptr<Mixer> m_Mixer;
    uint32_t m_Device = 0;
    bool m_Warned = false;
    double m_PendingFrames = 0.0; // frame-clock time not yet mixed, in output frames
    std::array<float, kScratchFrames * 2> m_DummyMix{};
    std::FILE* m_Recording = nullptr;
    bool m_RecordingFailed = false;
    int64_t m_RecordedFrames = 0;
    std::array<int16_t, kScratchFrames * 2> m_DummyPcm{};
};

} // namespace engine
