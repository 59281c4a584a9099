// The demo scene draws a full frame, and steady-state frames of it allocate nothing on the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "AllocationCounter.h"
#include "OffscreenWindow.h"
#include "engine/core/Core.h"
#include "engine/demo/DemoScene.h"
#include "engine/render/Camera.h"

using namespace engine;

TEST(DemoScene, DrawsAFullColourfulFrame) {
    Scene scene;
    Window* w = test::OpenOffscreen(scene, 640, 360, 4);
    ASSERT_NE(w, nullptr);
    BuildDemoScene(scene);
    ASSERT_NE(Camera::Main(), nullptr);
    for (int i = 0; i < 10; ++i) scene.Step(1.0f / 60.0f);
    test::Frame f;
    ASSERT_TRUE(f.Read(*w));
    // The shapes show their colours where the main camera puts them.
    struct Probe {
        const char* object;
        Color colour;
    };
    for (auto p : {Probe{"Box", {0.95f, 0.3f, 0.3f}}, Probe{"Cone", {0.3f, 0.55f, 0.95f}},
                   Probe{"Sphere", {0.45f, 0.85f, 0.4f}}}) {
        const Vector3 at = Camera::Main()->WorldToScreenPoint(scene.Find(p.object)->GetTransform()->Position());
        const Color c = f.At(at);
        const float dominant = std::max({p.colour.r, p.colour.g, p.colour.b});
        // The brightest channel of the material stays the brightest on screen, whatever the lighting.
        EXPECT_EQ(c.r >= c.g && c.r >= c.b, p.colour.r == dominant) << p.object;
        EXPECT_EQ(c.g >= c.r && c.g >= c.b, p.colour.g == dominant) << p.object;
        EXPECT_EQ(c.b >= c.r && c.b >= c.g, p.colour.b == dominant) << p.object;
    }
    // Many distinct colours: lit facets, shadows, fog and effects.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < f.Rgba.size(); i += 4 * 7)
        colours.insert(uint32_t(f.Rgba[i] >> 3) << 10 | uint32_t(f.Rgba[i + 1] >> 3) << 5 |
                       uint32_t(f.Rgba[i + 2] >> 3));
    EXPECT_GT(colours.size(), 200u);
    if (const char* path = std::getenv("GEARSAW_DEMO_PNG")) {
        EXPECT_TRUE(w->SaveScreenshot(path));
    }
}

TEST(DemoScene, SteadyFramesAllocateNothing) {
    Scene scene;
    ASSERT_NE(test::OpenOffscreen(scene, 320, 180, 1), nullptr);
    BuildDemoScene(scene);
    for (int i = 0; i < 120; ++i) scene.Step(1.0f / 60.0f); // buffers reach their working sizes
    test::StartCountingAllocations();
    for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
}
