// The keyboard and the controller on the shipped screens: Enter, Space and A press the open screen's default
// button, Escape and B its back or close button, and Escape during a level still belongs to the pause overlay.
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "core/GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "menus/MenuManager.h"
#include "widgets/KeyButtons.h"

namespace {

// Gives every run in these tests the same setup. The data folder comes from the caller, so
// progress saved by one test does not reach another, and the frame count decides when the run
// ends.
AppOptions GameRun(const gametest::TempFolder& i_Data, int i_Frames) {
    AppOptions options;
    options.Headless = true;
    options.Frames = i_Frames;
    options.DataDir = i_Data.Path().string();
    // An asset folder named in the environment wins over the source tree's, so the same tests can
    // run against another copy of the assets.
    const char* assets = std::getenv("GEARSAW_ASSETS");
    options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
    return options;
}

// Goes through the scene's own input module, so the game handles the key by its usual path and no
// button is called directly.
void Key(engine::Scene& i_Scene, int i_Key, engine::InputEvent::eType i_Type) {
    engine::InputEvent e;
    e.Type = i_Type;
    e.Key = i_Key;
    i_Scene.Module<engine::Input>().Inject(e);
}

// Tells that a screen is open, not that it is the one on top; KeyButtons::Topmost() answers the
// latter.
bool Open(const char* i_Screen) { return MenuManager::Instance()->IsScreenOpened(i_Screen); }

eGameState State() { return GameManager::Instance()->GameState; }

/// One step of a script: at a frame, something to do (a key pressed and released), and a check 40 frames later.
struct Step {
    const char* What;
    // Runs once, at the step's first frame, and starts from whatever state the steps before it
    // left.
    std::function<void(engine::Scene&)> Do;
    // Takes no scene, so a check reads the game through the menu and game managers.
    std::function<bool()> Then;
};

/// Runs the steps 60 frames apart from frame 30 and reports every step whose check failed.
std::vector<std::string> Play(const std::vector<Step>& i_Steps) {
    gametest::TempFolder data;
    std::vector<std::string> failures;
    constexpr int kFirst = 30, kSpacing = 60, kCheckAfter = 40;
    // Ten steps make 631 frames, well past the last check at frame 610.
    const int frames = kFirst + kSpacing * int(i_Steps.size()) + 1;
    const int result = RunGame(GameRun(data, frames), [&](engine::Scene& scene, int frame) {
        const int since = frame - kFirst;
        if (since < 0) return;
        const size_t index = size_t(since / kSpacing);
        // The closing frame falls past the last step (frame 630 gives index 10 of 10), so it must
        // return before indexing.
        if (index >= i_Steps.size()) return;
        const Step& step = i_Steps[index];
        if (since % kSpacing == 0) step.Do(scene);
        if (since % kSpacing == kCheckAfter && !step.Then()) {
            KeyButtons* top = KeyButtons::Topmost();
            failures.push_back(std::string(step.What) + " (on top: " + (top ? top->GetGameObject()->Name() : "none") +
                               ", state " + std::to_string(int(State())) + ")");
        }
    });
    // A failed run joins the same list, so an empty list means that the run succeeded too.
    if (result != 0) failures.push_back("the run failed");
    return failures;
}

/// A key pressed this frame and released the next, as a person taps it.
std::function<void(engine::Scene&)> Tap(int i_Key) {
    // The key is captured by value because the returned function is called long after Tap has
    // returned.
    return [i_Key](engine::Scene& scene) {
        Key(scene, i_Key, engine::InputEvent::eType::KeyDown);
        Key(scene, i_Key, engine::InputEvent::eType::KeyUp);
    };
}

} // namespace

TEST(KeyButtonsTest, KeysPressTheOpenScreensDefaultAndBackButtons) {
    // The order matters: each step needs the screen and game state that the one before it leaves
    // behind.
    const std::vector<Step> steps{
        {"Escape on the start screen does nothing (it has no back button)", Tap(engine::kKeyEscape),
         [] { return Open("Screen_Welcome") && State() == eGameState::Idle; }},
        {"the settings opened from the start screen",
         [](engine::Scene&) {
             // With the start screen closed here, the next step can find it open only if leaving
             // the settings brought it back.
             MenuManager::Instance()->CloseMenuScreen("Screen_Welcome", false);
             MenuManager::Instance()->OpenMenuScreen("Screen_Settings", false);
         },
         [] { return Open("Screen_Settings"); }},
        {"Escape closes the settings and the start screen comes back", Tap(engine::kKeyEscape),
         [] { return !Open("Screen_Settings") && Open("Screen_Welcome"); }},
        {"the settings again",
         [](engine::Scene&) {
             MenuManager::Instance()->CloseMenuScreen("Screen_Welcome", false);
             MenuManager::Instance()->OpenMenuScreen("Screen_Settings", false);
         },
         [] { return Open("Screen_Settings"); }},
        {"a controller's B closes them too", Tap(engine::kKeyGamepadB),
         [] { return !Open("Screen_Settings") && Open("Screen_Welcome"); }},
        {"Enter starts the level", Tap(engine::kKeyReturn), [] { return State() == eGameState::Playing; }},
        {"Escape during the level pauses it", Tap(engine::kKeyEscape),
         [] { return State() == eGameState::Paused && Open("Screen_Pause"); }},
        {"Space on the pause overlay resumes", Tap(engine::kKeySpace),
         [] { return State() == eGameState::Playing && !Open("Screen_Pause"); }},
        {"the level lost", [](engine::Scene&) { GameManager::Instance()->SimulateLevelFailed(); },
         [] { return Open("Screen_LevelFailed"); }},
        {"a controller's A restarts it: the start screen is back", Tap(engine::kKeyGamepadA),
         [] {
             // Topmost() may be null, so it is tested before its object's name is read.
             return !Open("Screen_LevelFailed") && State() == eGameState::Idle && KeyButtons::Topmost() &&
                    KeyButtons::Topmost()->GetGameObject()->Name() == "Screen_Welcome";
         }},
    };
    const std::vector<std::string> failures = Play(steps);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

// Each shipped screen and popup marks its buttons in its template: the topmost open one answers with them.
TEST(KeyButtonsTest, EveryShippedScreenAnswersWithItsMarkedButtons) {
    struct Case {
        const char* screen;
        const char* defaultButton; // "" for none
        const char* backButton;
    };
    // Each case names at least one button, so a screen that answers with none cannot match by
    // accident.
    const std::vector<Case> cases{
        {"Screen_Welcome", "Tap To Start Button", ""},
        {"Screen_Settings", "CloseButton", "CloseButton"},
        {"Screen_GDPR", "AcceptButton", ""},
        {"Screen_Shop", "", "CloseButton"},
    };
    gametest::TempFolder data;
    std::vector<std::string> failures;
    size_t next = 0;
    // Four cases make 191 frames, with visits at 30, 70, 110, 150 and 190. The extra visit is
    // needed because a screen is checked one visit after it is opened; the final + 1 makes frame
    // 190 part of the run.
    ASSERT_EQ(RunGame(GameRun(data, 30 + 40 * int(cases.size()) + 1),
                      [&](engine::Scene&, int frame) {
                          // next may equal the number of cases, since the last visit still has a
                          // screen to check; beyond that, cases[next - 1] would run off the end.
                          if (frame < 30 || (frame - 30) % 40 != 0 || next > cases.size()) return;
                          if (next > 0) {
                              // The screen opened 40 frames ago is on top now.
                              const Case& c = cases[next - 1];
                              KeyButtons* top = KeyButtons::Topmost();
                              // A missing topmost screen and an unmarked button both read as an
                              // empty name, which is how the table writes "none".
                              auto name = [&](KeyButtons::eKey k) -> std::string {
                                  engine::Button* b = top ? top->ButtonFor(k) : nullptr;
                                  return b ? b->GetGameObject()->Name() : "";
                              };
                              // Both buttons are compared as one text, so a failure shows the
                              // pair: the shop should give " / CloseButton".
                              const std::string got =
                                  name(KeyButtons::eKey::Default) + " / " + name(KeyButtons::eKey::Back);
                              const std::string want = std::string(c.defaultButton) + " / " + c.backButton;
                              if (got != want) failures.push_back(std::string(c.screen) + ": " + got);
                              // The checked screen is closed before the next one opens, so it is
                              // not left open to compete for the top.
                              MenuManager::Instance()->CloseMenuScreen(c.screen, false);
                          }
                          if (next < cases.size()) MenuManager::Instance()->OpenMenuScreen(cases[next].screen, false);
                          ++next;
                      }),
              0);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}
