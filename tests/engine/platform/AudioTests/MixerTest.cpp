// The mixer, driven directly as the audio thread would drive it: sums, gains, mutes, loops, stops, rates, limits.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "engine/platform/AudioClip.h"
#include "engine/platform/Mixer.h"

using namespace engine;

namespace {

/// Mono clip whose frame i holds (i + 1) / 128, so every output sample tells which frame was read.
std::shared_ptr<const AudioClip> Ramp(int i_Frames, int i_Rate = 48000) {
    std::vector<float> s(static_cast<size_t>(i_Frames));
    for (int i = 0; i < i_Frames; ++i) s[size_t(i)] = float(i + 1) / 128.0f;
    return AudioClip::FromSamples("ramp", 1, i_Rate, std::move(s));
}

std::shared_ptr<const AudioClip> Constant(float i_Value, int i_Frames = 64) {
    return AudioClip::FromSamples("constant", 1, 48000, std::vector<float>(size_t(i_Frames), i_Value));
}

/// `i_Frames` frames of the mix, one channel (the left one when stereo).
std::vector<float> MixLeft(Mixer& io_Mixer, int i_Frames) {
    std::vector<float> out(size_t(i_Frames * io_Mixer.Channels()));
    io_Mixer.Mix(out.data(), i_Frames);
    std::vector<float> left(static_cast<size_t>(i_Frames));
    for (int f = 0; f < i_Frames; ++f) left[size_t(f)] = out[size_t(f * io_Mixer.Channels())];
    return left;
}

} // namespace

TEST(Mixer, SumsVoicesPerChannelAndClipsTheSum) {
    Mixer mixer(48000, 2);
    const int bus = mixer.CreateBus();
    std::vector<float> stereo;
    for (int i = 0; i < 8; ++i) stereo.insert(stereo.end(), {0.01f * float(i + 1), -0.02f * float(i + 1)});
    mixer.Play(bus, Constant(0.25f, 8), 1.0f, false);
    mixer.Play(bus, AudioClip::FromSamples("stereo", 2, 48000, stereo), 1.0f, false);
    std::vector<float> out(16);
    mixer.Mix(out.data(), 8);
    for (int f = 0; f < 8; ++f) {
        EXPECT_FLOAT_EQ(out[size_t(2 * f)], 0.25f + 0.01f * float(f + 1)) << "left, frame " << f;
        EXPECT_FLOAT_EQ(out[size_t(2 * f + 1)], 0.25f - 0.02f * float(f + 1)) << "right, frame " << f;
    }

    for (float level : {0.8f, -0.8f}) {
        Mixer loud(48000, 1);
        const int b = loud.CreateBus();
        loud.Play(b, Constant(level), 1.0f, false);
        loud.Play(b, Constant(level), 1.0f, false);
        EXPECT_FLOAT_EQ(MixLeft(loud, 4)[3], level > 0 ? 1.0f : -1.0f) << "two voices at " << level;
    }
}

TEST(Mixer, GainsMultiplyAndMuteSilencesWithoutLosingPlace) {
    Mixer mixer(48000, 2);
    const int bus = mixer.CreateBus();
    const VoiceId voice = mixer.Play(bus, Ramp(100), 0.5f, false);
    mixer.SetBusGain(bus, 0.5f);
    mixer.SetMasterGain(0.5f);
    std::vector<float> heard = MixLeft(mixer, 10);
    for (int f = 0; f < 10; ++f) EXPECT_FLOAT_EQ(heard[size_t(f)], 0.125f * float(f + 1) / 128.0f) << "frame " << f;

    mixer.SetBusMute(bus, true);
    heard = MixLeft(mixer, 10);
    EXPECT_LT(heard[0], 0.125f * 11.0f / 128.0f) << "muting fades out over the next block";
    EXPECT_NEAR(heard[9], 0.0f, 1e-7f);
    for (float s : MixLeft(mixer, 10)) EXPECT_EQ(s, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "a muted voice goes on playing";

    mixer.SetBusMute(bus, false);
    heard = MixLeft(mixer, 10);
    EXPECT_GT(heard[0], 0.0f);
    EXPECT_NEAR(heard[9], 0.125f * 40.0f / 128.0f, 1e-6f) << "unmuted where it would have been, faded back in";
}

// A pan places a voice between the channels: centred it plays both at full level, hard to one side it leaves the
// other silent, and between it favours its side; a stereo clip pans as a balance.
TEST(Mixer, PanPlacesAVoiceBetweenTheChannels) {
    struct Case {
        float pan, left, right;
    };
    for (auto c : {Case{0.0f, 1.0f, 1.0f}, Case{-1.0f, 1.0f, 0.0f}, Case{1.0f, 0.0f, 1.0f}, Case{-0.5f, 1.0f, 0.541f},
                   Case{0.5f, 0.541f, 1.0f}, Case{-7.0f, 1.0f, 0.0f}}) {
        Mixer mixer(48000, 2);
        const int bus = mixer.CreateBus();
        mixer.Play(bus, Constant(0.5f), 1.0f, false, c.pan);
        std::vector<float> out(8);
        mixer.Mix(out.data(), 4);
        EXPECT_NEAR(out[6], 0.5f * c.left, 1e-3f) << "left at pan " << c.pan;
        EXPECT_NEAR(out[7], 0.5f * c.right, 1e-3f) << "right at pan " << c.pan;
    }
}

// Moving a voice (gain, pan, pitch) takes effect on the next block, ramped across it rather than in one step.
TEST(Mixer, AMovedVoiceRampsToItsNewPlaceAndPitch) {
    Mixer mixer(48000, 2);
    const int bus = mixer.CreateBus();
    const VoiceId voice = mixer.Play(bus, Constant(0.5f, 4800), 1.0f, true, -1.0f);
    std::vector<float> out(2 * 100);
    mixer.Mix(out.data(), 100);
    EXPECT_EQ(out[199], 0.0f) << "hard left: nothing on the right";
    mixer.SetVoice(voice, 0.5f, 1.0f, 1.0f);
    mixer.Mix(out.data(), 100);
    for (int f = 1; f < 100; ++f) {
        EXPECT_LE(out[size_t(2 * f)], out[size_t(2 * f - 2)]) << "left fades, frame " << f;
        EXPECT_GE(out[size_t(2 * f + 1)], out[size_t(2 * f - 1)]) << "right grows, frame " << f;
    }
    EXPECT_NEAR(out[198], 0.0f, 1e-6f);
    EXPECT_NEAR(out[199], 0.25f, 1e-5f) << "at its new gain and pan by the block's end";

    // Pitch is a rate: at 2 the ramp clip is read two frames a frame.
    Mixer pitched(48000, 1);
    const VoiceId fast = pitched.Play(pitched.CreateBus(), Ramp(100), 1.0f, false);
    pitched.SetVoice(fast, 1.0f, 0.0f, 2.0f);
    const std::vector<float> heard = MixLeft(pitched, 4);
    for (int f = 0; f < 4; ++f) EXPECT_FLOAT_EQ(heard[size_t(f)], float(2 * f + 1) / 128.0f) << "frame " << f;
    pitched.SetVoice(VoiceId(12345), 1.0f, 0.0f, 1.0f); // a stale voice is ignored
}

// Under a voice limit a new voice takes the place of the quietest one-shot: the one with the least gain times the
// part of its clip still to play; loops keep theirs.
TEST(Mixer, AVoiceLimitMakesTheQuietestOneShotMakeWay) {
    Mixer mixer(48000, 1);
    const int bus = mixer.CreateBus();
    mixer.SetVoiceLimit(4);
    const VoiceId loop = mixer.Play(bus, Constant(0.0f, 1000), 0.01f, true);
    const VoiceId loud = mixer.Play(bus, Constant(0.0f, 1000), 1.0f, false);
    const VoiceId quiet = mixer.Play(bus, Constant(0.0f, 1000), 0.2f, false);
    const VoiceId ending = mixer.Play(bus, Constant(0.0f, 100), 1.0f, false);
    MixLeft(mixer, 90); // "ending" has a tenth of its clip left, under a tenth of its level
    const VoiceId fifth = mixer.Play(bus, Constant(0.0f, 1000), 0.5f, false);
    EXPECT_FALSE(mixer.IsPlaying(ending)) << "the nearly finished one made way";
    const VoiceId sixth = mixer.Play(bus, Constant(0.0f, 1000), 0.5f, false);
    EXPECT_FALSE(mixer.IsPlaying(quiet)) << "then the quietest";
    for (VoiceId v : {loop, loud, fifth, sixth}) EXPECT_TRUE(mixer.IsPlaying(v));
    for (int i = 0; i < 50; ++i) mixer.Play(bus, Constant(0.0f, 1000), 0.3f, false);
    EXPECT_EQ(mixer.PlayingCount(), 4) << "many at once never exceed the limit";
    EXPECT_TRUE(mixer.IsPlaying(loop));

    mixer.SetVoiceLimit(0);
    EXPECT_EQ(mixer.VoiceLimit(), 1);
    mixer.SetVoiceLimit(1000);
    EXPECT_EQ(mixer.VoiceLimit(), Mixer::kMaxVoices);
}

TEST(Mixer, LoopsWrapAcrossCallsAndOneShotsEnd) {
    for (bool loop : {true, false}) {
        Mixer mixer(48000, 1);
        const int bus = mixer.CreateBus();
        const VoiceId voice = mixer.Play(bus, Ramp(10), 1.0f, loop);
        std::vector<float> heard;
        for (int chunk : {7, 7, 7, 4}) {
            std::vector<float> part = MixLeft(mixer, chunk);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        for (int f = 0; f < 25; ++f) {
            const float expected = loop || f < 10 ? float(f % 10 + 1) / 128.0f : 0.0f;
            EXPECT_FLOAT_EQ(heard[size_t(f)], expected) << (loop ? "looping" : "one-shot") << ", frame " << f;
        }
        EXPECT_EQ(mixer.IsPlaying(voice), loop);
    }

    Mixer mixer(48000, 1);
    const int bus = mixer.CreateBus();
    const VoiceId voice = mixer.Play(bus, Ramp(10), 1.0f, true);
    MixLeft(mixer, 15);
    mixer.SetLoop(voice, false);
    const std::vector<float> tail = MixLeft(mixer, 10);
    EXPECT_FLOAT_EQ(tail[4], 10.0f / 128.0f);
    EXPECT_EQ(tail[5], 0.0f) << "a loop told to stop looping ends at the clip's end";
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, StopsOneVoiceOrAWholeBus) {
    Mixer mixer(48000, 1);
    const int a = mixer.CreateBus(), b = mixer.CreateBus();
    const VoiceId first = mixer.Play(a, Constant(0.1f), 1.0f, true);
    mixer.Play(a, Constant(0.2f), 1.0f, true);
    mixer.Play(b, Constant(0.4f), 1.0f, true);

    mixer.Stop(first);
    EXPECT_FLOAT_EQ(MixLeft(mixer, 1)[0], 0.6f);
    mixer.StopBus(a);
    EXPECT_FALSE(mixer.IsBusPlaying(a));
    EXPECT_FLOAT_EQ(MixLeft(mixer, 1)[0], 0.4f);
    mixer.ReleaseBus(b);
    EXPECT_EQ(MixLeft(mixer, 1)[0], 0.0f);
    EXPECT_EQ(mixer.PlayingCount(), 0);
    EXPECT_EQ(mixer.Play(b, Constant(0.4f), 1.0f, false), 0u) << "a released bus takes no voices";
}

TEST(Mixer, ReadsClipsOfAnotherRateByInterpolating) {
    Mixer mixer(48000, 1);
    const int bus = mixer.CreateBus();
    const VoiceId voice =
        mixer.Play(bus, AudioClip::FromSamples("half rate", 1, 24000, {0.0f, 0.5f, 1.0f, 0.5f}), 1.0f, false);
    const std::vector<float> heard = MixLeft(mixer, 10);
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (int f = 0; f < 10; ++f) EXPECT_FLOAT_EQ(heard[size_t(f)], expected[f]) << "frame " << f;
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, AFullVoiceTableCutsTheOldestOneShotButNeverALoop) {
    Mixer mixer(48000, 1);
    const int bus = mixer.CreateBus();
    const VoiceId loop = mixer.Play(bus, Constant(0.0f), 1.0f, true);
    const VoiceId oldest = mixer.Play(bus, Constant(0.0f), 1.0f, false);
    for (int i = 2; i < Mixer::kMaxVoices; ++i) mixer.Play(bus, Constant(0.0f), 1.0f, false);
    const VoiceId newest = mixer.Play(bus, Constant(0.0f), 1.0f, false);
    EXPECT_NE(newest, 0u);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_FALSE(mixer.IsPlaying(oldest));
    EXPECT_TRUE(mixer.IsPlaying(newest));

    Mixer loops(48000, 1);
    const int b = loops.CreateBus();
    for (int i = 0; i < Mixer::kMaxVoices; ++i) loops.Play(b, Constant(0.0f), 1.0f, true);
    EXPECT_EQ(loops.Play(b, Constant(0.0f), 1.0f, false), 0u) << "sixty-four loops leave no voice to take";
}

TEST(Mixer, LetsGoOfEndedClipsOnlyWhenTheMainThreadAsks) {
    Mixer mixer(48000, 1);
    const int bus = mixer.CreateBus();
    auto clip = Ramp(4);
    mixer.Play(bus, clip, 1.0f, false);
    MixLeft(mixer, 8);
    EXPECT_EQ(mixer.PlayingCount(), 0);
    EXPECT_EQ(clip.use_count(), 2) << "mixing never frees a clip";
    mixer.ReleaseFinished();
    EXPECT_EQ(clip.use_count(), 1);
}

// Run under ThreadSanitizer: one thread mixes as the device would while the main thread plays, stops and adjusts.
TEST(Mixer, MixesOnAnotherThreadWhileTheMainThreadChangesVoices) {
    Mixer mixer(48000, 2);
    const int bus = mixer.CreateBus();
    auto clip = Ramp(300);
    std::thread device([&mixer] {
        std::vector<float> out(2 * 256);
        for (int i = 0; i < 2000; ++i) mixer.Mix(out.data(), 256);
    });
    for (int i = 0; i < 2000; ++i) {
        const VoiceId v = mixer.Play(bus, clip, 0.5f, i % 3 == 0, float(i % 5) / 2.0f - 1.0f);
        mixer.SetVoice(v, 0.4f, float(i % 3) - 1.0f, 1.0f + float(i % 4) / 4.0f);
        mixer.SetBusGain(bus, float(i % 10) / 10.0f);
        mixer.SetBusMute(bus, i % 7 == 0);
        if (i % 2) mixer.Stop(v);
        (void)mixer.IsBusPlaying(bus);
        mixer.ReleaseFinished();
    }
    device.join();
    EXPECT_EQ(mixer.MixCount(), 2000u);
    mixer.StopBus(bus);
    mixer.ReleaseFinished();
    EXPECT_EQ(clip.use_count(), 1);
}

// Moving voices on unheard must reach the very positions mixing reaches, to the last bit: the same frame ends a
// voice, and a mix taken up afterwards is the same sample for sample. Blocks of one frame pin the end to the exact
// frame; the rates and pitches make steps that are not whole numbers (most with every bit of a double set, so each
// addition rounds), and positions cross many powers of two between blocks.
TEST(Mixer, AdvancingUnheardEndsVoicesOnTheFrameMixingEndsThem) {
    struct Case {
        int ClipRate;
        float Pitch;
        int ClipFrames;
        bool LoopFirst; // loops for a while, then is told to end at its clip's end
        int Block;
    };
    const Case cases[] = {
        {48000, 1.0f, 9000, false, 1},   {44100, 1.0f, 9000, false, 1},     {48000, 1.37f, 9000, false, 1},
        {32000, 1.0f, 9000, false, 800}, {22050, 0.77f, 3000, false, 7},    {44100, 1.13f, 20000, true, 800},
        {96000, 0.5f, 5000, true, 1024}, {44100, 3.31f, 40000, false, 801},
    };
    for (const Case& c : cases) {
        Mixer mixed(48000, 2), advanced(48000, 2);
        const auto clip = Ramp(c.ClipFrames, c.ClipRate);
        VoiceId voices[2] = {};
        for (Mixer* m : {&mixed, &advanced}) {
            const int bus = m->CreateBus();
            m->SetBusGain(bus, 0.8f);
            voices[m == &advanced] = m->Play(bus, clip, 0.6f, c.LoopFirst, 0.3f, c.Pitch);
        }
        std::vector<float> out(size_t(c.Block) * 2);
        int block = 0, ended = -1;
        for (; block < 200000 && ended < 0; ++block) {
            if (c.LoopFirst && block == 3 * c.ClipFrames / c.Block) {
                mixed.SetLoop(voices[0], false);
                advanced.SetLoop(voices[1], false);
            }
            if (block % 97 == 50) { // now and then both are heard: the advanced one goes on sample for sample
                std::vector<float> other(out.size());
                mixed.Mix(out.data(), c.Block);
                advanced.Mix(other.data(), c.Block);
                ASSERT_EQ(out, other) << "rate " << c.ClipRate << " pitch " << c.Pitch << " block " << block;
            } else {
                mixed.Mix(out.data(), c.Block);
                advanced.Advance(c.Block);
            }
            ASSERT_EQ(mixed.IsPlaying(voices[0]), advanced.IsPlaying(voices[1]))
                << "rate " << c.ClipRate << " pitch " << c.Pitch << " block " << block;
            ASSERT_EQ(mixed.Position(voices[0]), advanced.Position(voices[1]))
                << "rate " << c.ClipRate << " pitch " << c.Pitch << " block " << block;
            if (!mixed.IsPlaying(voices[0])) ended = block;
        }
        EXPECT_GE(ended, 0) << "rate " << c.ClipRate << " pitch " << c.Pitch << ": the voice never ended";
        const double expected = double(c.ClipFrames) * 48000.0 / (double(c.ClipRate) * double(c.Pitch));
        if (!c.LoopFirst) {
            EXPECT_NEAR(double(ended + 1) * c.Block, expected, c.Block + 1.0) << "rate " << c.ClipRate;
        }
    }
}
