// A small scene built only from a scene file (camera, light, ground, a box, a textured poster and a canvas with a
// banner and a title), drawn off-screen: each thing shows where the camera and the layout put it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ScratchFolder.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenWindow.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

TEST(EngineTemplateShot, SceneFileDrawsWhatItDescribes) {
    RegisterEngineComponents();
    Assets::SetRoot(std::string(GEARSAW_TEST_FIXTURES) + "/assets");
    Scene scene{5};
    Window* window = test::OpenOffscreen(scene, 540, 960);
    ASSERT_NE(window, nullptr);
    LoadScene(scene, "scenes/EngineShot.json");
    for (int i = 0; i < 3; ++i) scene.Step(1.0f / 60.0f);
    test::Frame frame;
    ASSERT_TRUE(frame.Read(*window));
    const char* path = std::getenv("GEARSAW_TEMPLATE_PNG");
    const test::ScratchFolder folder;
    EXPECT_TRUE(window->SaveScreenshot(path ? path : folder.File("engine_template_shot.png")));

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto probe = [&](Vector3 i_World) { return frame.At(camera->WorldToScreenPoint(i_World)); };

    EXPECT_TRUE(test::Near(frame.At(10, 640), Color::FromBytes(0x87, 0xCE, 0xEB))) << "the camera's sky colour";
    const Color box = probe({-1.1f, 0.7f, -0.8f});
    EXPECT_TRUE(box.r > 0.25f && box.r > 2 * box.g && box.r > 2 * box.b)
        << "the red box: " << box.r << " " << box.g << " " << box.b;
    // The poster's PNG stands upright: its top half red, its bottom half blue.
    EXPECT_TRUE(test::Near(probe({1.2f, 1.55f, 0}), Color::Red(), 0.08f)) << "the poster's top";
    EXPECT_TRUE(test::Near(probe({1.2f, 0.85f, 0}), Color::Blue(), 0.08f)) << "the poster's bottom";
    const Color ground = probe({0, 0, 3});
    EXPECT_TRUE(ground.g > 0.4f && ground.g > ground.r && ground.g > ground.b) << "the green checkered ground";
    EXPECT_FALSE(test::Near(ground, Color::FromBytes(0x87, 0xCE, 0xEB), 0.1f)) << "the ground is not sky";

    // The banner spans the top 240 canvas units (120 pixels here); the title's white glyphs sit inside it.
    EXPECT_TRUE(test::Near(frame.At(12, 960 - 60), Color::FromBytes(0x28, 0x3C, 0x78))) << "the banner";
    EXPECT_TRUE(test::Near(frame.At(12, 960 - 130), Color::FromBytes(0x87, 0xCE, 0xEB))) << "below the banner";
    int white = 0;
    for (int y = 960 - 120; y < 960; ++y)
        for (int x = 0; x < 540; ++x) white += test::Near(frame.At(x, y), Color::White(), 0.1f);
    EXPECT_GT(white, 1500) << "the title's glyphs";
}
