// Audio sources in a scene, and the audio module with and without an output device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/ScratchFolder.h"
#include "engine/core/Core.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Mixer.h"

using namespace engine;

namespace {

// Plays clips of known values through audio sources and reads the result from the mixer, so that
// volumes, mutes and stops show as plain sums. In the fixture's tests no device is open: MixSample
// pulls frames from the mixer by hand, and stepping the scene moves the sounds on by the frame's
// time. Other tests record to a file or open a device, where a second thread does the mixing.
// Constant makes a mono clip at 48000 Hz, so 4800 frames last 0.1 s.
std::shared_ptr<const AudioClip> Constant(float i_Value, int i_Frames) {
    return AudioClip::FromSamples("constant", 1, 48000, std::vector<float>(size_t(i_Frames), i_Value));
}

/// Sets an environment variable for the test's duration.
class ScopedEnv {
public:
    ScopedEnv(const char* i_Name, const char* i_Value) : m_Name(i_Name) {
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // getenv returned. m_Had tells a variable that was set but empty from one that was not
        // set.
        if (const char* old = std::getenv(i_Name)) m_Old = old, m_Had = true;
        setenv(i_Name, i_Value, 1);
    }
    // A variable that was not there before is removed again, not left empty.
    ~ScopedEnv() { m_Had ? setenv(m_Name.c_str(), m_Old.c_str(), 1) : unsetenv(m_Name.c_str()); }

private:
    std::string m_Name, m_Old;
    bool m_Had = false;
};

class AudioSourceTest : public testing::Test {
protected:
    AudioSource* MakeSource(const char* i_Name = "source") {
        return scene.CreateGameObject(i_Name)->AddComponent<AudioSource>();
    }
    /// The first sample of the next `i_Frames` frames of the mix (left channel).
    float MixSample(int i_Frames = 1) {
        // Two floats a frame, left then right. Mixing moves the playing sounds on by i_Frames, so
        // each call reads later than the one before.
        std::vector<float> out(size_t(i_Frames) * 2);
        audio.GetMixer().Mix(out.data(), i_Frames);
        return out[0];
    }

    // Must stay above audio: members are initialised in order, and the reference is taken from
    // this scene.
    Scene scene;
    Audio& audio = scene.Module<Audio>();
};

} // namespace

TEST_F(AudioSourceTest, OneShotWithoutAPositiveVolumeScalePlaysNothing) {
    AudioSource* source = MakeSource();
    // NaN is tried as well because comparisons with it are false, so a test such as scale <= 0
    // would let it through.
    for (float scale : {0.0f, -1.0f, NAN}) {
        source->PlayOneShot(Constant(0.5f, 64), scale);
        EXPECT_FALSE(source->IsPlaying()) << "scale " << scale;
        EXPECT_EQ(MixSample(), 0.0f) << "scale " << scale;
    }
    source->PlayOneShot(nullptr, 1.0f);
    EXPECT_FALSE(source->IsPlaying());

    source->PlayOneShot(Constant(0.5f, 64), 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    // The sample times the scale: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(MixSample(), 0.25f);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachWhatIsAlreadyPlaying) {
    AudioSource* music = MakeSource("music");
    AudioSource* effects = MakeSource("effects");
    music->SetClip(Constant(0.25f, 4800));
    music->SetLoop(true);
    music->Play();
    effects->PlayOneShot(Constant(0.5f, 4800));
    // Both sources add up: 0.25 from the music and 0.5 from the one-shot.
    EXPECT_FLOAT_EQ(MixSample(), 0.75f);

    // The music's 0.25 stays and the one-shot falls to 0.5 * 0.5 = 0.25, together 0.5.
    effects->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(MixSample(), 0.5f) << "the one-shot in flight follows its source's volume";
    music->SetMute(true);
    EXPECT_FLOAT_EQ(MixSample(), 0.25f) << "muting one source leaves the other";
    EXPECT_TRUE(music->IsPlaying()) << "muted, the music goes on";
    effects->SetMute(true);
    EXPECT_EQ(MixSample(), 0.0f);

    // Volumes above full are brought down to 1.
    effects->SetVolume(3.0f);
    EXPECT_EQ(effects->Volume(), 1.0f);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipAndStopEndsEverything) {
    AudioSource* source = MakeSource();
    std::vector<float> ramp(100);
    // Each frame has its own value, so a sample tells where the clip stands: without a restart,
    // the read after 20 frames would give 20 / 128 instead of 0.
    for (int i = 0; i < 100; ++i) ramp[size_t(i)] = float(i) / 128.0f;
    source->SetClip(AudioClip::FromSamples("ramp", 1, 48000, ramp));
    source->Play();
    MixSample(20);
    source->Play();
    EXPECT_EQ(MixSample(), 0.0f) << "Play starts the clip from its first frame again";
    EXPECT_EQ(audio.GetMixer().PlayingCount(), 1) << "the clip's earlier playing was cut";

    // Unlike Play, a one-shot is added beside the clip; Stop has to end both.
    source->PlayOneShot(Constant(0.5f, 4800));
    EXPECT_EQ(audio.GetMixer().PlayingCount(), 2);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(MixSample(), 0.0f);
}

TEST_F(AudioSourceTest, WithoutADeviceSoundsStillEndOnTheFrameClock) {
    AudioSource* shot = MakeSource("shot");
    AudioSource* loop = MakeSource("loop");
    shot->PlayOneShot(Constant(0.5f, 4800)); // 0.1 s
    loop->SetClip(Constant(0.5f, 4800));
    loop->SetLoop(true);
    loop->Play();
    // 0.1 s is exactly six frames of 1/60 s. The test looks after five and after seven, not at the
    // sixth, where rounding could tip the result.
    for (int i = 0; i < 5; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_TRUE(shot->IsPlaying()) << "after 5 frames";
    scene.Step(1.0f / 60.0f);
    scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(shot->IsPlaying()) << "after 7 frames";
    // One more second, ten times the clip's length, which only a looping sound outlasts.
    for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_TRUE(loop->IsPlaying());
}

// Without a device or a recording nobody hears the mix, so nothing is mixed; the sounds still end on the frame a
// recorded run ends them on, whatever their rate and pitch.
TEST(AudioUnheard, SoundsEndOnTheFrameARecordedRunEndsThemWithoutMixing) {
    test::ScratchFolder folder;
    Scene heard, unheard;
    // Recording gives this scene a listener, so its sounds are really mixed; the other scene has
    // neither a recording nor a device.
    ASSERT_TRUE(heard.Module<Audio>().StartRecording(folder.File("heard.wav")));
    struct Sound {
        int Rate;
        float Pitch;
        int Frames;
    };
    // Apart from the first, the lengths do not fit whole frames: 7000 samples at 44100 * 1.13 a
    // second last about 0.14 s, or 8.4 frames. Ends worked out from the clock and ends found by
    // mixing must still fall in the same frame.
    const Sound sounds[] = {{48000, 1.0f, 4800}, {44100, 1.13f, 7000}, {22050, 0.77f, 3000}, {32000, 2.9f, 30000}};
    std::vector<std::pair<AudioSource*, uint32_t>> voices[2];
    for (Scene* scene : {&heard, &unheard}) {
        auto* source = scene->CreateGameObject("source")->AddComponent<AudioSource>();
        for (const Sound& s : sounds) {
            auto clip = AudioClip::FromSamples("sound", 1, s.Rate, std::vector<float>(size_t(s.Frames), 0.25f));
            // The comparison serves as the index: 0 for the heard scene, 1 for the unheard one.
            // The voice number is kept with its source, as the source is what answers for it.
            voices[scene == &unheard].emplace_back(source, source->PlayVoice(clip, 0.5f, false, 0.2f, s.Pitch));
        }
    }
    // -1 means not ended yet, so only the first frame in which a voice is found silent is noted.
    std::vector<int> ended[2] = {std::vector<int>(std::size(sounds), -1), std::vector<int>(std::size(sounds), -1)};
    for (int frame = 0; frame < 120; ++frame) {
        for (int side = 0; side < 2; ++side) {
            (side ? unheard : heard).Step(1.0f / 60.0f);
            for (size_t i = 0; i < std::size(sounds); ++i)
                if (ended[side][i] < 0 && !voices[side][i].first->IsVoicePlaying(voices[side][i].second))
                    ended[side][i] = frame;
        }
    }
    EXPECT_EQ(ended[1], ended[0]);
    // Frames are counted from 0, so the sixth is number 5.
    EXPECT_EQ(ended[0][0], 5) << "0.1 s of sound ends in the sixth frame";
    EXPECT_GT(heard.Module<Audio>().GetMixer().MixCount(), 0u);
    EXPECT_EQ(unheard.Module<Audio>().GetMixer().MixCount(), 0u) << "nothing heard, nothing mixed";
    EXPECT_TRUE(heard.Module<Audio>().StopRecording());
}

TEST_F(AudioSourceTest, OnlyAnActiveEnabledSourcePlays) {
    AudioSource* source = MakeSource();
    source->SetClip(Constant(0.5f, 4800));
    source->SetLoop(true);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying()) << "disabling stops the source";
    // Both ways of starting a sound are tried while the source is disabled.
    source->Play();
    source->PlayOneShot(Constant(0.5f, 4800));
    EXPECT_EQ(MixSample(), 0.0f) << "a disabled source cannot be started";
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying()) << "re-enabling does not resume";

    // The source is already enabled, so the setting alone starts nothing here; switching the
    // object off and on brings the enabling about.
    source->SetPlayOnEnable(true);
    source->GetGameObject()->SetActive(false);
    source->GetGameObject()->SetActive(true);
    EXPECT_TRUE(source->IsPlaying()) << "a source set to play on enable starts when its object activates";
    // The clip loops and would not end by itself, so the count drops to zero only if destroying
    // the source stops its voice, with no scene step in between.
    DestroyImmediate(source->GetGameObject());
    EXPECT_EQ(audio.GetMixer().PlayingCount(), 0);
}

TEST(AudioDevice, OpensTheDummyDeviceAndMixesThroughIt) {
    // Set before the device opens, since SDL reads the variable when it starts its audio. The
    // dummy driver needs no sound hardware. Declared ahead of the scene, it is also destroyed
    // after it.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Scene scene;
    Audio& audio = scene.Module<Audio>();
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_TRUE(audio.HasDevice());
    EXPECT_GT(audio.GetMixer().SampleRate(), 0);
    // The main thread keeps changing voices until the device's thread has mixed several buffers in between, so
    // ThreadSanitizer sees the hand-over from both sides. The deadline only bounds a broken device.
    auto* source = scene.CreateGameObject("source")->AddComponent<AudioSource>();
    source->SetClip(Constant(0.25f, 480));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; audio.GetMixer().MixCount() < 4 && std::chrono::steady_clock::now() < deadline; ++i) {
        source->Play();
        source->PlayOneShot(Constant(0.1f, 48), 0.5f);
        // Runs through the volumes 0, 0.25, 0.5, 0.75 and 1 while the device's thread may be
        // mixing.
        source->SetVolume(float(i % 5) / 4.0f);
        scene.Step(1.0f / 60.0f);
        std::this_thread::yield();
    }
    EXPECT_GE(audio.GetMixer().MixCount(), 4u) << "the device never asked for sound";
    audio.CloseDevice();
    EXPECT_FALSE(audio.HasDevice());
}

TEST(AudioDevice, ADeviceThatCannotOpenLeavesSoundSilentWithOneWarning) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Scene scene;
    Audio& audio = scene.Module<Audio>();
    const int warnings = Log::WarningCount();
    EXPECT_FALSE(audio.OpenDevice());
    // A second attempt fails as the first did but must not repeat the warning.
    EXPECT_FALSE(audio.OpenDevice());
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_FALSE(audio.HasDevice());

    auto* source = scene.CreateGameObject("source")->AddComponent<AudioSource>();
    // 480 frames last 0.01 s, less than one step of 1/60 s, so a single step is enough to end the
    // sound.
    source->PlayOneShot(Constant(0.5f, 480));
    EXPECT_TRUE(source->IsPlaying());
    scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(source->IsPlaying()) << "the frame clock plays sounds out as a device would";
}
