// The window turns SDL's events into input in pixels from the bottom left and reports its size to the screen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

#include "OffscreenWindow.h"
#include "engine/core/Core.h"
#include "engine/platform/ApplicationPause.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

using namespace engine;

TEST(Window, ReportsItsSizeAndFeedsInputFromTheBottomLeft) {
    Scene scene;
    Window* w = test::OpenOffscreen(scene, 160, 120);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Screen::Width(), 160);
    EXPECT_EQ(Screen::Height(), 120);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 30, e.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_F3;
    ASSERT_EQ(SDL_PushEvent(&k), 1);
    scene.Step(1.0f / 60.0f); // the window pumps them before the input module applies its queue
    Input& input = scene.Module<Input>();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, eTouchPhase::Began);
    EXPECT_FLOAT_EQ(input.GetTouch(0).Position.x, 30.0f);
    EXPECT_FLOAT_EQ(input.GetTouch(0).Position.y, 100.0f);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetKey(kKeyF3));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    scene.Step(1.0f / 60.0f);
    EXPECT_TRUE(w->QuitRequested());
}

TEST(Window, ScreenFallsBackToItsSetSizeWithoutAWindow) {
    Scene scene;
    Screen::SetSize(1080, 1920);
    Screen::SetDpi(0);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::Dpi(), 0.0f);
    Screen::SetSize(1280, 720);
}

// Minimising or losing the focus pauses the application once, restoring or regaining the focus resumes it.
TEST(Window, MinimisedOrOutOfFocusIsTheApplicationsPause) {
    Scene scene;
    ASSERT_NE(test::OpenOffscreen(scene, 160, 120), nullptr);
    scene.Step(1.0f / 60.0f); // whatever the driver reports on opening
    std::vector<bool> pauses;
    scene.Module<ApplicationPause>().OnApplicationPause.Subscribe(&pauses, [&](bool p) { pauses.push_back(p); });
    auto send = [&](std::initializer_list<SDL_WindowEventID> i_Events) {
        for (SDL_WindowEventID id : i_Events) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = Uint8(id);
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
        scene.Step(1.0f / 60.0f);
    };
    send({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED});
    EXPECT_TRUE(scene.Module<ApplicationPause>().IsPaused());
    send({SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED});
    send({SDL_WINDOWEVENT_FOCUS_LOST});
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true}));
}
