// The fullscreen choice: F11 and Alt+Enter toggle it, --fullscreen and --windowed choose it, and each choice is
// remembered for the next run.
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "core/GameTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"

namespace {

/// A few frames in an off-screen window; `i_Keys` are pressed (as SDL reports them) after the first frame. Returns
/// whether the window was fullscreen at the first frame and at the last.
std::vector<bool> RunWindow(const gametest::TempFolder& i_Data, std::vector<SDL_Keysym> i_Keys,
                            bool i_Fullscreen = false, bool i_Windowed = false) {
    AppOptions options;
    options.Headless = true;
    options.Frames = 4;
    options.Size = "320x240";
    options.Screenshot = (i_Data.Path() / "shot.png").string();
    options.DataDir = i_Data.Path().string();
    options.Fullscreen = i_Fullscreen;
    options.Windowed = i_Windowed;
    const char* assets = std::getenv("GEARSAW_ASSETS");
    options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
    std::vector<bool> seen;
    EXPECT_EQ(RunGame(options,
                      [&](engine::Scene& scene, int frame) {
                          engine::Window* window = scene.FindModule<engine::Window>();
                          if (!window) return;
                          if (frame == 0 || frame == 3) seen.push_back(window->IsFullscreen());
                          if (frame != 0) return;
                          for (SDL_Keysym key : i_Keys) {
                              SDL_Event e{};
                              e.type = SDL_KEYDOWN;
                              e.key.keysym = key;
                              SDL_PushEvent(&e);
                              e.type = SDL_KEYUP;
                              SDL_PushEvent(&e);
                          }
                      }),
              0);
    return seen;
}

SDL_Keysym Key(SDL_Keycode i_Code, Uint16 i_Mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.sym = i_Code;
    k.mod = i_Mod;
    return k;
}

} // namespace

TEST(FullscreenTest, TheKeysToggleFullscreenAndTheChoiceIsRemembered) {
    gametest::TempFolder data;
    EXPECT_EQ(RunWindow(data, {}), (std::vector<bool>{false, false})) << "windowed by default";
    EXPECT_EQ(RunWindow(data, {Key(SDLK_F11)}), (std::vector<bool>{false, true})) << "F11";
    EXPECT_EQ(RunWindow(data, {}), (std::vector<bool>{true, true})) << "remembered";
    EXPECT_EQ(RunWindow(data, {Key(SDLK_RETURN, KMOD_LALT)}), (std::vector<bool>{true, false})) << "Alt+Enter";
    EXPECT_EQ(RunWindow(data, {Key(SDLK_RETURN)}), (std::vector<bool>{false, false})) << "Enter alone is no toggle";
    EXPECT_EQ(RunWindow(data, {}, true), (std::vector<bool>{true, true})) << "--fullscreen";
    EXPECT_EQ(RunWindow(data, {}, false, true), (std::vector<bool>{false, false})) << "--windowed";
    EXPECT_EQ(RunWindow(data, {}), (std::vector<bool>{false, false})) << "--windowed is remembered";
}
