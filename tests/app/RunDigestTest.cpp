// A short seeded headless run by the autopilot, condensed into one number: every tenth frame the pose of every car
// and of every other body, the camera's pose, the coins, the game state, the level number and the game clock, hashed.
// Whatever changes the order in which a frame runs (execution orders, the order components update in, the order of the
// frame's phases, the physics step, the random draws) moves some car or some coin and changes the number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "config/GameConfig.h"
#include "core/GameTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "storage/StorageManager.h"
#include "vehicles/CharacterBase.h"

namespace {

/// The pinned digest of the run below (the release and the debug build give the same one).
constexpr uint64_t kPinnedDigest = 0x08C87F13AE2A6A22ULL;
constexpr int kLevels = 2;
constexpr uint32_t kSeed = 7;
constexpr int kSampleEvery = 10;

/// FNV-1a, 64 bits, over the little-endian bytes of each value.
class Fnv1a64 {
public:
    void Add(int64_t i_Value) {
        auto bits = uint64_t(i_Value);
        for (int i = 0; i < 8; ++i, bits >>= 8) {
            m_Hash ^= bits & 0xFF;
            m_Hash *= 1099511628211ULL;
        }
    }
    /// Rounded to 1e-4, so the digest follows the game and not the last bits of the arithmetic.
    void AddRounded(double i_Value) { Add(std::llround(i_Value * 1e4)); }
    void AddPose(const engine::Transform& i_Pose) {
        const engine::Vector3 p = i_Pose.Position();
        engine::Quaternion q = i_Pose.Rotation();
        // q and -q are the same rotation.
        if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
        for (const float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) AddRounded(v);
    }
    uint64_t Value() const { return m_Hash; }

private:
    uint64_t m_Hash = 14695981039346656037ULL;
};

struct RunDigest {
    uint64_t Value = 0;
    int Frames = 0;
    /// The last sample in words, for the failure message.
    std::string LastSample;
};

struct Scratch {
    std::vector<CharacterBase*> Cars;
    std::vector<engine::Rigidbody*> Bodies;
};

/// Hashes one frame's state. Reads the managers without creating any, so watching never changes the run.
void Sample(engine::Scene& i_Scene, int i_Frame, Fnv1a64& io_Hash, Scratch& io_Scratch, std::string& o_Words) {
    const StorageManager* storage = StorageManager::Existing();
    const GameManager* game = GameManager::Existing();
    const int level = storage ? storage->CurrentLevel() : -1;
    const int coins = storage ? storage->CoinsAmount() : -1;
    const int state = game ? int(game->GameState) : -1;
    io_Hash.Add(i_Frame);
    io_Hash.Add(level);
    io_Hash.Add(coins);
    io_Hash.Add(state);
    io_Hash.AddRounded(i_Scene.Clock().Time);
    io_Hash.Add(int64_t(i_Scene.RoutineCount()));
    std::vector<CharacterBase*>& cars = io_Scratch.Cars;
    cars.clear();
    i_Scene.FindObjectsOfType<CharacterBase>(cars);
    io_Hash.Add(int64_t(cars.size()));
    for (const CharacterBase* car : cars) {
        io_Hash.AddPose(car->Body() ? *car->Body()->GetTransform() : *car->GetTransform());
        io_Hash.Add(car->IsDead() ? 1 : 0);
    }
    // Parts, balls, debris and pieces: every active body, in hierarchy order.
    std::vector<engine::Rigidbody*>& bodies = io_Scratch.Bodies;
    bodies.clear();
    i_Scene.FindObjectsOfType<engine::Rigidbody>(bodies);
    io_Hash.Add(int64_t(bodies.size()));
    for (const engine::Rigidbody* body : bodies) io_Hash.AddPose(*body->GetTransform());
    if (const engine::Camera* camera = engine::Camera::Main()) io_Hash.AddPose(*camera->GetTransform());
    char words[160];
    std::snprintf(words, sizeof words,
                  "frame %d: level %d, game state %d, %d coins, %zu cars, %zu bodies, game time %.4f s", i_Frame, level,
                  state, coins, cars.size(), bodies.size(), i_Scene.Clock().Time);
    o_Words = words;
}

/// Plays the levels with the autopilot from a fresh data folder at the headless frame time and hashes the run.
RunDigest DigestOfRun(const std::string& i_Assets = "") {
    gametest::TempFolder data;
    AppOptions options;
    options.Headless = true;
    options.Autoplay = true;
    options.Levels = kLevels;
    options.Seed = kSeed;
    options.FrameTime = 1.0f / 60.0f;
    options.DataDir = data.Path().string();
    const char* assets = std::getenv("GEARSAW_ASSETS");
    options.Assets = !i_Assets.empty() ? i_Assets : assets ? assets : GEARSAW_SOURCE_ASSETS;
    Fnv1a64 hash;
    RunDigest run;
    Scratch scratch;
    const AfterFrameHook watch = [&](engine::Scene& i_Scene, int i_Frame) {
        run.Frames = i_Frame + 1;
        if (i_Frame % kSampleEvery == 0) Sample(i_Scene, i_Frame, hash, scratch, run.LastSample);
    };
    EXPECT_EQ(RunGame(options, watch), 0) << "the autopilot plays its levels";
    run.Value = hash.Value();
    return run;
}

std::string Hex(uint64_t i_Value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(i_Value));
    return text;
}

TEST(RunDigestTest, ASeededAutoplayRunsInThePinnedFrameOrder) {
    const RunDigest run = DigestOfRun();
    ASSERT_GT(run.Frames, 600) << "two levels are played, not cut short";
    EXPECT_EQ(run.Value, kPinnedDigest)
        << "The seeded run (" << kLevels << " levels, seed " << kSeed << ", " << run.Frames
        << " frames) no longer matches its pinned digest: pinned " << Hex(kPinnedDigest) << ", now " << Hex(run.Value)
        << ".\nLast sample: " << run.LastSample
        << "\nSomething changed what a frame does or the order it does it in: an execution order, the order "
           "components update in, the frame's phases, the physics, the random draws or the autopilot.\nIf the "
           "change is intended, set kPinnedDigest in tests/app/RunDigestTest.cpp to "
        << Hex(run.Value) << "ULL.";
}

TEST(RunDigestTest, ASecondRunInTheSameProcessGivesTheSameDigest) {
    const RunDigest first = DigestOfRun();
    const RunDigest again = DigestOfRun();
    EXPECT_EQ(Hex(first.Value), Hex(again.Value))
        << "a run leaves state behind that changes the next one\nfirst:  " << first.LastSample
        << "\nsecond: " << again.LastSample;
    EXPECT_EQ(first.Frames, again.Frames);
}

// The bite's shake and the break-off's pop are drawn only: the same seeded run with both switched off moves every
// car, part and coin exactly as the shipped one does.
TEST(RunDigestTest, TheBitesShakeAndPopChangeNothingThePhysicsSees) {
    const char* shipped = std::getenv("GEARSAW_ASSETS");
    gametest::TempFolder still;
    std::filesystem::copy(shipped ? shipped : GEARSAW_SOURCE_ASSETS, still.Path(),
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path config = still.Path() / "config" / "GameConfig.json";
    nlohmann::json json = nlohmann::json::parse(std::ifstream(config));
    nlohmann::json& general = json["GamePlay"]["GeneralParameters"];
    ASSERT_GT(general.value("PartHitShake", 0.0), 0.0) << "the shipped game shakes a bitten part";
    ASSERT_GT(general.value("PartPopScale", 0.0), 0.0) << "the shipped game pops a part that breaks off";
    general["PartHitShake"] = 0;
    general["PartPopScale"] = 0;
    std::ofstream(config) << json.dump(2);

    const RunDigest shaking = DigestOfRun();
    // Parsed assets and the configuration are kept for the process: the other folder is read afresh, and the
    // shipped one again afterwards.
    const auto forget = [] {
        engine::Assets::ClearCache();
        GameConfig::SetInstance(nullptr);
    };
    forget();
    const RunDigest steady = DigestOfRun(still.Path().string());
    forget();
    EXPECT_EQ(Hex(shaking.Value), Hex(steady.Value))
        << "shaking:  " << shaking.LastSample << "\nsteady: " << steady.LastSample;
    EXPECT_EQ(shaking.Frames, steady.Frames);
}

} // namespace
