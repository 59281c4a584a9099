// The pause overlay in the shipped scene: pausing a level being played stops game time and the physics, and
// resuming goes on exactly as if the pause had not been.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "core/GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/ApplicationPause.h"
#include "engine/platform/Input.h"
#include "game/GameManager.h"
#include "menus/MenuManager.h"
#include "screens/Screen_Pause.h"
#include "vehicles/CharacterBase.h"

namespace {

/// What the fight looks like at a moment: game time and where every car is.
struct Snapshot {
    float Time = 0.0f;
    // Positions lie flat as x, y, z per car, so two cars give six floats, and a car that appears
    // or vanishes makes two snapshots unequal by size alone.
    std::vector<float> Cars;
    // Both fields are compared with plain float equality and no tolerance, so the smallest drift
    // counts as a change.
    bool operator==(const Snapshot&) const = default;
};

// Copies plain numbers out of the scene, so a snapshot can still be compared after RunGame has
// returned. Cars keep the order the scene lists them in, which has to match between snapshots.
Snapshot Take(engine::Scene& i_Scene) {
    Snapshot s;
    s.Time = engine::Time::CurrentTime();
    std::vector<CharacterBase*> cars;
    i_Scene.FindObjectsOfType(cars);
    for (CharacterBase* car : cars) {
        const engine::Vector3 p = car->GetTransform()->Position();
        s.Cars.insert(s.Cars.end(), {p.x, p.y, p.z});
    }
    return s;
}

// Sets no seed, so the runs share the default one; comparing them relies on that. The folder has
// to outlive the run, since only its path is passed on.
AppOptions LevelRun(const gametest::TempFolder& i_Data, int i_Frames) {
    AppOptions options;
    options.Headless = true;
    options.Frames = i_Frames;
    options.StartLevel = 3;
    options.DataDir = i_Data.Path().string();
    const char* assets = std::getenv("GEARSAW_ASSETS");
    options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
    return options;
}

// Failure messages print this as a number: 0 is Escape, 1 is FocusLoss.
enum class ePauseBy { Escape, FocusLoss };

} // namespace

TEST(PauseTest, PausingStopsGameTimeAndThePhysicsAndResumingGoesOnExactly) {
    // The pause takes 45 frames out of play, so frame 200 of the unpaused run is matched with
    // frame 245 of a paused one.
    constexpr int kStartAt = 30, kPauseAt = 120, kPauseFrames = 45, kCompareAt = 200;
    Snapshot reference;
    {
        gametest::TempFolder data;
        // Frames count from 0, so reaching frame 200 takes 201 of them.
        ASSERT_EQ(RunGame(LevelRun(data, kCompareAt + 1),
                          [&](engine::Scene& scene, int frame) {
                              if (frame == kStartAt) GameManager::Instance()->StartGame();
                              if (frame == kCompareAt) reference = Take(scene);
                          }),
                  0);
    }
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(reference.Cars.empty());

    for (ePauseBy by : {ePauseBy::Escape, ePauseBy::FocusLoss}) {
        gametest::TempFolder data;
        Snapshot atPause, resumed;
        std::vector<std::string> failures;
        // Collects failures across the frames of the run; only the first is printed at the end.
        auto check = [&](bool ok, const std::string& what) {
            if (!ok) failures.push_back(what);
        };
        const int resumeAt = kPauseAt + kPauseFrames;
        ASSERT_EQ(RunGame(LevelRun(data, kCompareAt + kPauseFrames + 1),
                          [&](engine::Scene& scene, int frame) {
                              auto& input = scene.Module<engine::Input>();
                              // Built anew as a key press on each call, so the switch to KeyUp at
                              // frame 120 does not carry over to the press at frame 164.
                              engine::InputEvent escape;
                              escape.Type = engine::InputEvent::eType::KeyDown;
                              escape.Key = engine::kKeyEscape;
                              if (frame == kStartAt) GameManager::Instance()->StartGame();
                              if (frame == kPauseAt - 1) {
                                  check(GameManager::Instance()->GameState == eGameState::Playing, "playing");
                                  if (by == ePauseBy::Escape) input.Inject(escape); // read by the next frame
                              }
                              if (frame == kPauseAt) {
                                  // No frame runs between the two calls, and the state is checked
                                  // in this same call, so the pause has to take hold at once and
                                  // outlast the regained focus.
                                  if (by == ePauseBy::FocusLoss) {
                                      // The window loses the focus after the frame and gets it back: still paused.
                                      scene.Module<engine::ApplicationPause>().SetPaused(true);
                                      scene.Module<engine::ApplicationPause>().SetPaused(false);
                                  }
                                  atPause = Take(scene);
                                  check(GameManager::Instance()->GameState == eGameState::Paused, "paused");
                                  // Releases the key, so that the later Escape arrives as a new
                                  // press.
                                  escape.Type = engine::InputEvent::eType::KeyUp;
                                  input.Inject(escape);
                              }
                              if (frame == kPauseAt + 1)
                                  check(MenuManager::Instance()->IsScreenOpened(Screen_Pause::kKey), "overlay open");
                              // Covers frames 121 to 164, each against the snapshot of frame 120.
                              if (frame > kPauseAt && frame < resumeAt)
                                  check(Take(scene) == atPause, "still at frame " + std::to_string(frame));
                              if (frame == resumeAt - 1) {
                                  // Escape goes back: the overlay closes and play goes on.
                                  input.Inject(escape);
                              }
                              // The press injected after frame 164 has been read by now.
                              if (frame == resumeAt) {
                                  check(GameManager::Instance()->GameState == eGameState::Playing, "resumed");
                                  check(!MenuManager::Instance()->IsScreenOpened(Screen_Pause::kKey), "overlay shut");
                              }
                              if (frame == kCompareAt + kPauseFrames) resumed = Take(scene);
                          }),
                  0);
        EXPECT_TRUE(failures.empty()) << int(by) << ": " << (failures.empty() ? "" : failures.front());
        // Positions must match exactly, while the clock below may differ by a few units in the
        // last place.
        EXPECT_EQ(resumed.Cars, reference.Cars) << int(by) << ": the fight went on exactly";
        EXPECT_FLOAT_EQ(resumed.Time, reference.Time) << int(by);
    }
}
