// Off-screen windows for render tests: SDL's off-screen driver, whatever the environment says, and pixel probes.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"

namespace test {

/// Opens a headless window on the scene; fails the test when no GL context can be had.
inline engine::Window* OpenOffscreen(engine::Scene& i_Scene, int i_Width, int i_Height, int i_Samples = 1) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowSettings s;
    s.Width = i_Width, s.Height = i_Height, s.Headless = true, s.Samples = i_Samples;
    std::string error;
    engine::Window* w = engine::Window::TryOpen(i_Scene, s, &error);
    EXPECT_NE(w, nullptr) << error;
    return w;
}

/// The last presented frame, addressed from the bottom left as screen points are.
struct Frame {
    std::vector<uint8_t> Rgba;
    int Width = 0, Height = 0;
    bool Read(engine::Window& i_Window) { return i_Window.ReadPixels(Rgba, Width, Height); }
    engine::Color At(int i_X, int i_Y) const {
        const size_t row = size_t(Height - 1 - i_Y);
        const uint8_t* p = &Rgba[(row * size_t(Width) + size_t(i_X)) * 4];
        return engine::Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    engine::Color At(engine::Vector3 i_Screen) const {
        return At(engine::Mathf::Clamp(int(i_Screen.x), 0, Width - 1),
                  engine::Mathf::Clamp(int(i_Screen.y), 0, Height - 1));
    }
};

inline ::testing::AssertionResult Near(engine::Color i_Actual, engine::Color i_Expected, float i_Tolerance = 0.04f) {
    const float d = std::max({std::fabs(i_Actual.r - i_Expected.r), std::fabs(i_Actual.g - i_Expected.g),
                              std::fabs(i_Actual.b - i_Expected.b)});
    if (d <= i_Tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << i_Actual.r << ", " << i_Actual.g << ", " << i_Actual.b
                                         << "), expected (" << i_Expected.r << ", " << i_Expected.g << ", "
                                         << i_Expected.b << ")";
}

} // namespace test
