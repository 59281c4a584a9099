#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "app/DemoScene.h"
#include "app/GameTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Window.h"

namespace {

bool ParseSize(const std::string& i_Text, int& o_Width, int& o_Height) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(i_Text.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    o_Width = w, o_Height = h;
    return true;
}

} // namespace

int RunGame(const AppOptions& i_Options) {
    if (!i_Options.Assets.empty()) engine::Assets::SetRoot(i_Options.Assets);
    if (!i_Options.DataDir.empty()) engine::DataDir::Set(i_Options.DataDir);

    engine::WindowSettings settings;
    if (!ParseSize(i_Options.Size, settings.Width, settings.Height)) {
        std::fprintf(stderr, "gearsaw: --size must look like 1280x720 (16 to 8192 pixels each way)\n");
        return 1;
    }
    const bool wantScreenshot = !i_Options.Screenshot.empty();
    const bool headless = i_Options.Headless || wantScreenshot;
    settings.Headless = headless;

    engine::Scene scene(i_Options.Seed);
    engine::Window* window = nullptr;
    // A headless run without a screenshot simulates without any GL at all.
    if (!headless || wantScreenshot) {
        std::string error;
        window = engine::Window::TryOpen(scene, settings, &error);
        if (!window) {
            std::fprintf(stderr, "gearsaw: cannot open a window: %s\n", error.c_str());
            return 1;
        }
    }

    if (i_Options.Demo) {
        BuildDemoScene(scene);
    } else {
        RegisterGameTypes();
        engine::LoadScene(scene, i_Options.Scene);
    }

    int frames = i_Options.Frames;
    if (frames < 0) frames = headless ? 600 : 0;
    if (headless && frames < i_Options.Actions.LastFrame()) frames = i_Options.Actions.LastFrame();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
        float dt = i_Options.FrameTime;
        if (!headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        i_Options.Actions.Run(scene, frame);
        scene.Step(dt);
        if (window && window->QuitRequested()) break;
    }

    if (wantScreenshot && !window->SaveScreenshot(i_Options.Screenshot)) {
        std::fprintf(stderr, "gearsaw: could not write %s\n", i_Options.Screenshot.c_str());
        return 1;
    }
    return 0;
}
