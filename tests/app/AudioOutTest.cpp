// A headless autopilot level recorded with --audio-out: what a player would have heard, mixed on the fixed frame
// clock, heard through the stored music and effects settings.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "core/CombatEvents.h"
#include "core/GameTestSupport.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/KeyValueStore.h"
#include "storage/ProgressStore.h"

namespace {

constexpr int kFrameSamples = 48000 / 60; // samples per channel in one 1/60 s frame

struct Recording {
    std::shared_ptr<engine::AudioClip> Wav;
    std::vector<int> SawFrames; // frames in which a saw cut into a car
    nlohmann::json Report;      // without the memory, which depends on the process
};

/// Plays level 1 with the stored mute settings given, recording its sound and the frames a saw touched.
Recording Record(bool i_MusicMuted, bool i_SFXMuted) {
    gametest::TempFolder data;
    engine::DataDir::Set(data.Path());
    ProgressStore::Get().SetInt("IsMusicMuted", i_MusicMuted ? 1 : 0);
    ProgressStore::Get().SetInt("IsSFXMuted", i_SFXMuted ? 1 : 0);
    ProgressStore::Close();

    AppOptions options;
    options.Headless = true;
    options.Autoplay = true;
    options.Levels = 1;
    options.DataDir = data.Path().string();
    const char* assets = std::getenv("GEARSAW_ASSETS");
    options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
    options.Report = (data.Path() / "report.json").string();
    options.AudioOut = (data.Path() / "run.wav").string();

    Recording out;
    static const char owner = 0;
    bool touched = false;
    SawHitEvent::Register(&owner, [&touched](bool) { touched = true; });
    EXPECT_EQ(RunGame(options,
                      [&](engine::Scene&, int i_Frame) {
                          if (touched) out.SawFrames.push_back(i_Frame);
                          touched = false;
                      }),
              0);
    SawHitEvent::UnRegister(&owner);
    out.Wav = engine::AudioClip::LoadWav(options.AudioOut);
    std::ifstream in(options.Report);
    std::stringstream text;
    text << in.rdbuf();
    out.Report = nlohmann::json::parse(text.str(), nullptr, false);
    for (nlohmann::json& level : out.Report["levels"]) level.erase("residentKB");
    return out;
}

/// Root mean square of the frames' samples, both channels.
double Rms(const engine::AudioClip& i_Wav, int64_t i_FirstFrame, int64_t i_Frames) {
    const auto& s = i_Wav.Samples();
    const int64_t from = std::min<int64_t>(i_FirstFrame * 2, int64_t(s.size()));
    const int64_t to = std::min<int64_t>((i_FirstFrame + i_Frames) * 2, int64_t(s.size()));
    double sum = 0.0;
    for (int64_t i = from; i < to; ++i) sum += double(s[size_t(i)]) * s[size_t(i)];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

} // namespace

TEST(AudioOutTest, ALevelSoundsWithTheSawGrindingWhileItCutsAndMutedEffectsAreSilent) {
    const Recording all = Record(false, false);
    ASSERT_TRUE(all.Wav) << "the recording is a WAV file";
    EXPECT_EQ(all.Wav->SampleRate(), 48000);
    EXPECT_EQ(all.Wav->Channels(), 2);
    EXPECT_GT(all.Wav->Length(), 2.0f) << "a fight's worth of sound";
    EXPECT_GT(Rms(*all.Wav, 0, all.Wav->Frames()), 0.02) << "music and effects are heard";

    // Effects alone: while a saw cuts, the grinding loop sounds.
    const Recording effects = Record(true, false);
    ASSERT_TRUE(effects.Wav);
    ASSERT_GT(effects.SawFrames.size(), 10u) << "the autopilot's saw cut into its enemy";
    int loud = 0;
    for (int frame : effects.SawFrames)
        if (Rms(*effects.Wav, int64_t(frame) * kFrameSamples, kFrameSamples) > 0.01) ++loud;
    EXPECT_GT(loud, int(effects.SawFrames.size()) * 9 / 10) << "frames with a saw touching that sound";

    // Effects muted as well: nothing at all, the same fight.
    const Recording none = Record(true, true);
    ASSERT_TRUE(none.Wav);
    EXPECT_GT(none.Wav->Frames(), 0);
    EXPECT_EQ(none.Wav->Peak(), 0.0f) << "muted effects leave the effects silent";
    EXPECT_EQ(none.SawFrames, effects.SawFrames) << "sound only listens: the fight is the same";
    EXPECT_EQ(none.Report, effects.Report);
}

TEST(AudioOutTest, AnUnwritableRecordingIsAnError) {
    AppOptions options;
    options.Headless = true;
    options.Frames = 5;
    gametest::TempFolder data;
    options.DataDir = data.Path().string();
    const char* assets = std::getenv("GEARSAW_ASSETS");
    options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
    options.AudioOut = (data.Path() / "no-such-folder" / "run.wav").string();
    EXPECT_NE(RunGame(options), 0);
}
