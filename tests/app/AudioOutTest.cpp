// A headless autopilot level recorded with --audio-out: what a player would have heard, mixed on the fixed frame
// clock, heard through the stored music and effects settings.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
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
    std::vector<int> SawFrames;     // frames in which a saw cut into a car
    std::vector<float> PlayerSpeed; // per frame: the player's car's speed while it drives, -1 before and after
    nlohmann::json Report;          // without the memory, which depends on the process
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
    float speed = -1.0f;
    SawHitEvent::Register(&owner, [&touched](bool, engine::Vector3) { touched = true; });
    CarEngineEvent::Register(&owner, [&speed](const void*, bool i_IsPlayer, engine::Vector3, float i_Speed) {
        if (i_IsPlayer) speed = i_Speed;
    });
    EXPECT_EQ(RunGame(options,
                      [&](engine::Scene&, int i_Frame) {
                          if (touched) out.SawFrames.push_back(i_Frame);
                          out.PlayerSpeed.resize(size_t(i_Frame) + 1, -1.0f);
                          out.PlayerSpeed[size_t(i_Frame)] = speed;
                          touched = false;
                          speed = -1.0f;
                      }),
              0);
    SawHitEvent::UnRegister(&owner);
    CarEngineEvent::UnRegister(&owner);
    out.Wav = engine::AudioClip::LoadWav(options.AudioOut);
    std::ifstream in(options.Report);
    std::stringstream text;
    text << in.rdbuf();
    out.Report = nlohmann::json::parse(text.str(), nullptr, false);
    for (nlohmann::json& level : out.Report["levels"]) level.erase("residentKB");
    return out;
}

/// Root mean square of the frames' samples, both channels (-1) or one (0 left, 1 right).
double Rms(const engine::AudioClip& i_Wav, int64_t i_FirstFrame, int64_t i_Frames, int i_Channel = -1) {
    const auto& s = i_Wav.Samples();
    const int64_t from = std::min<int64_t>(i_FirstFrame * 2, int64_t(s.size()));
    const int64_t to = std::min<int64_t>((i_FirstFrame + i_Frames) * 2, int64_t(s.size()));
    double sum = 0.0;
    int64_t n = 0;
    for (int64_t i = from; i < to; ++i) {
        if (i_Channel >= 0 && i % 2 != i_Channel) continue;
        sum += double(s[size_t(i)]) * s[size_t(i)];
        ++n;
    }
    return n ? std::sqrt(sum / double(n)) : 0.0;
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

    // Between the saw's bites the player's engine is heard, louder when the car goes faster; the arena's sounds are
    // placed, so at times one channel is clearly louder (the level's fight keeps to one side of the view).
    std::vector<std::pair<float, double>> driving; // speed and level of frames with an engine and no saw
    for (size_t f = 0; f < effects.PlayerSpeed.size(); ++f) {
        const int frame = int(f);
        if (effects.PlayerSpeed[f] < 0.0f) continue;
        if (std::find(effects.SawFrames.begin(), effects.SawFrames.end(), frame) != effects.SawFrames.end()) continue;
        driving.emplace_back(effects.PlayerSpeed[f], Rms(*effects.Wav, int64_t(frame) * kFrameSamples, kFrameSamples));
    }
    ASSERT_GT(driving.size(), 60u) << "the player's car drove between bites";
    std::sort(driving.begin(), driving.end());
    const size_t third = driving.size() / 3;
    double slow = 0.0, fast = 0.0;
    for (size_t i = 0; i < third; ++i) {
        slow += driving[i].second / double(third);
        fast += driving[driving.size() - 1 - i].second / double(third);
    }
    EXPECT_GT(driving.back().first, driving.front().first + 1.0f) << "the car drove at several speeds";
    EXPECT_GT(slow, 0.005) << "the engine is heard";
    EXPECT_GT(fast, slow * 1.1) << "and rises with speed";
    int leftward = 0, rightward = 0; // game frames clearly louder on one side
    for (int64_t at = 0; at + kFrameSamples <= effects.Wav->Frames(); at += kFrameSamples) {
        const double left = Rms(*effects.Wav, at, kFrameSamples, 0), right = Rms(*effects.Wav, at, kFrameSamples, 1);
        leftward += left > 1.1 * right + 1e-4 ? 1 : 0;
        rightward += right > 1.1 * left + 1e-4 ? 1 : 0;
    }
    EXPECT_GT(leftward + rightward, 10) << "sounds of the arena are placed: " << leftward << " frames lean left, "
                                        << rightward << " right";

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
