// The camera rig as shipped (assets/prefabs/CameraRig.json): it binds its parts and cameras, the followed car sits in
// the middle of the view's width a little below its middle height (the view looks ahead of it), the HUD's camera draws
// nothing, and the hit shake moves the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/RegisterCameraTypes.h"
#include "camera/CameraManager.h"
#include "camera/CameraShake.h"
#include "camera/FollowCamera.h"
#include "core/GameTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiTypes.h"

using engine::Vector3;

TEST(CameraRigTemplate, FollowsTheCarInTheMiddleJustBelowTheCentre) {
    engine::RegisterEngineComponents();
    RegisterCameraTypes();
    engine::Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
    GameConfig::SetInstance(std::make_unique<GameConfig>());
    engine::Screen::SetSize(1080, 1920);
    engine::Scene scene(3);
    engine::Instantiate(engine::TemplateRef{"prefabs/CameraRig.json"});
    CameraManager* rig = CameraManager::Instance();
    ASSERT_NE(rig->MainCamera(), nullptr);
    EXPECT_EQ(rig->MainCamera(), engine::Camera::Main());
    ASSERT_NE(rig->UICamera(), nullptr);
    EXPECT_FALSE(rig->UICamera()->Enabled()) << "screen-space canvases draw without it";
    ASSERT_NE(rig->PlayerVirtualCamera(), nullptr);

    engine::GameObject* car = scene.CreateGameObject("Car");
    car->GetTransform()->SetPosition({12, 0, -30});
    rig->SetCameraTarget(car->GetTransform());
    scene.Step(1.0f / 60);
    const Vector3 onScreen = rig->MainCamera()->WorldToScreenPoint(car->GetTransform()->Position());
    EXPECT_NEAR(onScreen.x, 540.0f, 1.0f);
    // The rig looks a little ahead of the car, so cars ahead of it clear the level title at the top.
    EXPECT_LT(onScreen.y, 960.0f - 40.0f) << "below the middle";
    EXPECT_GT(onScreen.y, 1920.0f * 0.3f) << "but well inside the lower half";
    EXPECT_GT(onScreen.z, 10.0f) << "seen from a distance";
    const Vector3 down = rig->MainCamera()->GetTransform()->Forward();
    EXPECT_LT(down.y, -0.6f) << "looking down onto the arena";

    CameraShake::Instance()->PlayCamShake(1.0f);
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        scene.Step(1.0f / 60);
        const Vector3 p = rig->MainCamera()->WorldToScreenPoint(car->GetTransform()->Position());
        largest = std::max(largest, std::fabs(p.x - onScreen.x) + std::fabs(p.y - onScreen.y));
    }
    EXPECT_GT(largest, 3.0f) << "a hit shakes the view by a few pixels at least";
    EXPECT_LT(largest, 200.0f) << "but does not throw the car off screen";
    GameConfig::SetInstance(nullptr);
}
