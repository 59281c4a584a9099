// Clips: WAV files of several formats loaded and converted, damaged files refused, and the synthesised clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/ScratchFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/Synth.h"

using namespace engine;

namespace {

// Builds WAV files in memory, loads them through AudioClip and compares the float samples, then
// checks the synthesised clips by their numbers alone. Put writes the lowest byte first, as WAV
// files store their numbers, and Wav uses it for the header fields and for the samples. The bytes
// go to the loader either straight from memory or through a file that WriteFile puts in a scratch
// folder. Damaged input has to give no clip and one warning for each attempt.
void Put(std::vector<uint8_t>& o_Bytes, uint32_t i_Value, int i_Size) {
    for (int i = 0; i < i_Size; ++i) o_Bytes.push_back(uint8_t(i_Value >> (8 * i)));
}

/// A WAV file written here byte by byte: format 1 (integer PCM) or 3 (float), samples given as raw values.
std::vector<uint8_t> Wav(int i_Format, int i_Channels, int i_Rate, int i_Bits, const std::vector<double>& i_Samples) {
    // The samples are built first because the header needs their size in bytes.
    std::vector<uint8_t> data;
    for (double s : i_Samples) {
        if (i_Format == 3) {
            // The bit pattern is copied, not the value converted, so a NaN reaches the file as a
            // NaN. Four bytes are written whatever i_Bits says, so format 3 must be asked for with
            // 32 bits.
            const float f = float(s);
            uint32_t raw;
            std::memcpy(&raw, &f, 4);
            Put(data, raw, 4);
        } else {
            // The way through int64_t keeps negative samples defined, as a negative double may not
            // be converted straight to an unsigned type. -16384 becomes 0xFFFFC000, and at 16 bits
            // its low bytes 00 C0 are written.
            Put(data, uint32_t(int64_t(s)), i_Bits / 8);
        }
    }
    std::vector<uint8_t> wav;
    auto tag = [&wav](const char* t) {
        for (int i = 0; i < 4; ++i) wav.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // The size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data chunk's header, then the samples. Four 16-bit samples give 36 + 8 = 44.
    Put(wav, uint32_t(36 + data.size()), 4);
    tag("WAVE");
    tag("fmt ");
    Put(wav, 16, 4);
    Put(wav, uint32_t(i_Format), 2);
    Put(wav, uint32_t(i_Channels), 2);
    Put(wav, uint32_t(i_Rate), 4);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
    Put(wav, uint32_t(i_Rate * i_Channels * i_Bits / 8), 4);
    Put(wav, uint32_t(i_Channels * i_Bits / 8), 2);
    Put(wav, uint32_t(i_Bits), 2);
    tag("data");
    Put(wav, uint32_t(data.size()), 4);
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}

std::string WriteFile(const test::ScratchFolder& i_Folder, const std::string& i_Name,
                      const std::vector<uint8_t>& i_Bytes) {
    const std::string path = i_Folder.File(i_Name);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(i_Bytes.data()), long(i_Bytes.size()));
    return path;
}

} // namespace

TEST(AudioClip, LoadsWavFilesAsFloatSamples) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        int Channels, Rate;
        std::vector<float> Expected;
    };
    // 16-bit samples are divided by 32768, so 16384 gives 0.5. 8-bit samples are unsigned with
    // silence at 128, so 192 gives (192 - 128) / 128 = 0.5 and 64 gives -0.5.
    const Case cases[] = {
        {"16-bit stereo", Wav(1, 2, 22050, 16, {0, 16384, -16384, 8192}), 2, 22050, {0.0f, 0.5f, -0.5f, 0.25f}},
        {"8-bit mono", Wav(1, 1, 8000, 8, {128, 192, 64}), 1, 8000, {0.0f, 0.5f, -0.5f}},
        {"float mono, a NaN silenced", Wav(3, 1, 48000, 32, {0.25, nan, -0.75}), 1, 48000, {0.25f, 0.0f, -0.75f}},
    };
    const test::ScratchFolder folder;
    for (const Case& c : cases) {
        // The case's index makes the file name; the subtraction works only because c is a
        // reference into the array, not a copy.
        const std::string path = WriteFile(folder, std::string("clip-") + std::to_string(&c - cases) + ".wav", c.Bytes);
        // The same bytes go through the file and the memory loader, which must agree.
        for (auto clip : {AudioClip::LoadWav(path), AudioClip::FromWavBytes(c.Bytes.data(), c.Bytes.size(), c.Name)}) {
            ASSERT_TRUE(clip) << c.Name;
            EXPECT_EQ(clip->Channels(), c.Channels) << c.Name;
            EXPECT_EQ(clip->SampleRate(), c.Rate) << c.Name;
            ASSERT_EQ(clip->Samples().size(), c.Expected.size()) << c.Name;
            for (size_t i = 0; i < c.Expected.size(); ++i)
                EXPECT_NEAR(clip->Samples()[i], c.Expected[i], 1e-6) << c.Name << ", sample " << i;
        }
    }

    // Eight samples in four channels are two frames, and the mix-down must keep that number.
    const auto quad = Wav(1, 4, 48000, 16, {16384, 16384, 16384, 16384, 0, 0, 0, 0});
    const auto clip = AudioClip::FromWavBytes(quad.data(), quad.size(), "quad");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2) << "more than two channels are mixed down to stereo";
    EXPECT_EQ(clip->Frames(), 2);
}

TEST(AudioClip, RefusesFilesThatAreNotWavWithAWarning) {
    auto good = Wav(1, 1, 48000, 16, {1, 2, 3, 4});
    // Twenty bytes end just after the fmt chunk's size, so the chunk promises 16 bytes that are
    // not there.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 20);
    std::vector<uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'};
    const int warnings = Log::WarningCount();
    EXPECT_FALSE(AudioClip::LoadWav(testing::TempDir() + "no-such-file.wav"));
    EXPECT_FALSE(AudioClip::FromWavBytes(cut.data(), cut.size(), "cut"));
    EXPECT_FALSE(AudioClip::FromWavBytes(text.data(), text.size(), "text"));
    EXPECT_FALSE(AudioClip::FromWavBytes(nullptr, 0, "empty"));
    // Compared with the count taken before, as other tests in the same process may have logged
    // warnings too.
    EXPECT_EQ(Log::WarningCount(), warnings + 4);
}

TEST(AudioClip, SavedWavLoadsBackAtSixteenBits) {
    const auto clip = AudioClip::FromSamples("saved", 2, 44100, {0.5f, -0.5f, 1.5f, -0.25f});
    const test::ScratchFolder folder;
    const std::string path = folder.File("saved.wav");
    ASSERT_TRUE(clip->SaveWav(path));
    const auto back = AudioClip::LoadWav(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_EQ(back->SampleRate(), 44100);
    const float expected[] = {0.5f, -0.5f, 1.0f, -0.25f}; // clipped to full scale
    // The tolerance is two steps of a 16-bit sample (1/32768 each), which leaves room for rounding
    // and for a full scale of 32767.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(back->Samples()[i], expected[i], 1.0 / 16384) << "sample " << i;
}

// Sensible sounds without listening: in length, under full scale, no step at the start or end of a one-shot, and
// no seam where a loop joins its end to its start (the join is no rougher than the sound itself).
TEST(SynthClips, EveryClipIsAPlayableSound) {
    for (int i = 0; i < int(eSynthClip::Count); ++i) {
        const auto id = eSynthClip(i);
        const auto clip = SynthClips::Get(id);
        const std::string name(SynthClips::Name(id));
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name(), name);
        // Looking a clip up by name must give the very same object as Get, not an equal copy.
        EXPECT_EQ(SynthClips::Find(name), clip);
        EXPECT_EQ(clip->Channels(), id == eSynthClip::Music ? 2 : 1) << name;
        if (id == eSynthClip::Music)
            EXPECT_TRUE(clip->Length() >= 4.0f && clip->Length() <= 16.0f) << name << " " << clip->Length();
        else
            EXPECT_TRUE(clip->Length() >= 0.03f && clip->Length() <= 2.0f) << name << " " << clip->Length();
        EXPECT_GT(clip->Peak(), 0.1f) << name;
        EXPECT_LT(clip->Peak(), 0.95f) << name;

        const auto& s = clip->Samples();
        const int ch = clip->Channels();
        const int64_t frames = clip->Frames();
        for (int c = 0; c < ch; ++c) {
            // Channels are interleaved: frame f of channel c lies at f * ch + c, so each channel
            // is checked on its own.
            const float first = s[size_t(c)], last = s[size_t((frames - 1) * ch + c)];
            if (!SynthClips::IsLoop(id)) {
                EXPECT_LT(std::fabs(first), 1e-4f) << name << " starts on a step";
                EXPECT_LT(std::fabs(last), 1e-4f) << name << " ends on a step";
                continue;
            }
            // The sizes of the jumps between neighbouring samples show how rough the loop is by
            // itself.
            std::vector<float> steps;
            for (int64_t f = 0; f + 1 < frames; ++f)
                steps.push_back(std::fabs(s[size_t((f + 1) * ch + c)] - s[size_t(f * ch + c)]));
            // Puts the 99th percentile in its place without a full sort: of 1000 jumps, the one at
            // index 990. Taking it instead of the largest keeps a few sharp jumps inside the sound
            // from excusing a seam.
            std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
            EXPECT_LE(std::fabs(first - last), steps[steps.size() * 99 / 100]) << name << " has a seam, channel " << c;
        }
    }
    EXPECT_FALSE(SynthClips::Find("Kazoo"));
}

TEST(SynthClips, AreTheSameEveryTime) {
    // The samples are compared exactly, so a generator that drew on a clock or an unseeded random
    // source would fail here.
    for (auto id : {eSynthClip::SawGrind, eSynthClip::Explosion, eSynthClip::Music})
        EXPECT_EQ(SynthClips::Generate(id)->Samples(), SynthClips::Get(id)->Samples()) << SynthClips::Name(id);
}
