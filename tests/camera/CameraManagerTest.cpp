// The camera rig: the scene contract of its object names, the follow camera's damping, and pinch zoom by the
// configured flags, only while the level is played.
#include <gtest/gtest.h>

#include <string>

#include "app/RegisterCameraTypes.h"
#include "camera/CameraManager.h"
#include "camera/FollowCamera.h"
#include "core/GameTestSupport.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "input/InputManager.h"

using engine::Vector3;

namespace {

// These tests build a small camera rig from JSON, move a car or pinch, and read the transforms and
// lens values back. MakeRig instantiates kRig in the current scene and then adds the engine camera
// to its innermost object. A test that calls NewScene for each case has to make its rig again,
// since rig and camera belong to the scene. Zoom also depends on the game state, so the pinch
// tests call Play to create a game manager and then switch its state.
constexpr const char* kRig = R"({
  "name": "Camera Rig",
  "components": [{"type": "CameraManager"}, {"type": "FollowCamera", "Damping": [0.3, 0.3, 0.3]}],
  "children": [{"name": "Gimbal", "rotation": [50, 0, 0], "children": [
    {"name": "Dolly", "children": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20]}]}]}]
})";

class CameraManagerTest : public gametest::GameTest {
protected:
    // The JSON names its components as type strings, so the camera types are registered before a
    // test instantiates kRig.
    void SetUp() override {
        GameTest::SetUp();
        RegisterCameraTypes();
    }
    // The rig from JSON, with a world camera added to its "Main Camera" (the camera is the engine's component).
    CameraManager* MakeRig() {
        engine::GameObject* rig = engine::InstantiateJson(Scene(), kRig, "rig");
        // The camera arrives after the rig has been instantiated, yet the binding test expects
        // MainCamera() to return it, so the manager must not settle on a missing camera while it
        // is being created.
        m_Camera =
            rig->GetTransform()->Find("Gimbal/Dolly/Main Camera")->GetGameObject()->AddComponent<engine::Camera>();
        return rig->GetComponent<CameraManager>();
    }
    /// A game manager in the playing state (no frame runs, so it loads no level).
    void Play() {
        Scene().CreateGameObject("GameManager")->AddComponent<GameManager>();
        GameManager::Instance()->GameState = eGameState::Playing;
    }
    // Borrowed from the scene and replaced by each MakeRig; after NewScene it must not be used
    // until the next rig is made.
    engine::Camera* m_Camera = nullptr;
};

} // namespace

TEST_F(CameraManagerTest, RigWithoutItsNamedPartsIsRefused) {
    for (const char* missing : {"Gimbal", "Dolly"}) {
        std::string json = kRig;
        // The quotes are part of the search, so only the exact name is replaced: "Gimbal" becomes
        // "Other" while its children stay as they are.
        const std::string name = std::string("\"") + missing + "\"";
        json.replace(json.find(name), name.size(), "\"Other\"");
        try {
            engine::InstantiateJson(Scene(), json, "rig without part");
            ADD_FAILURE() << "accepted a rig without " << missing;
        } catch (const engine::AssetError& e) {
            // The message has to name both the missing part and the label given to
            // InstantiateJson, so that a broken rig can be traced to its source.
            EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("rig without part"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Scene().RootCount(), 0) << "nothing is left of a refused rig";
}

TEST_F(CameraManagerTest, BindsItsPartsAndTheTaggedCamera) {
    CameraManager* rig = MakeRig();
    EXPECT_EQ(rig->Gimbal()->Name(), "Gimbal");
    EXPECT_EQ(rig->Dolly()->Name(), "Dolly");
    EXPECT_EQ(rig->MainCamera(), m_Camera);
    EXPECT_EQ(rig->UICamera(), nullptr) << "screen-space canvases need no camera";
    ASSERT_NE(rig->PlayerVirtualCamera(), nullptr);
}

TEST_F(CameraManagerTest, FollowCameraTrailsItsTargetByItsDamping) {
    struct Case {
        float damping;
        bool immediate;
    };
    for (Case c : {Case{0.3f, false}, {0.0f, true}}) {
        NewScene();
        CameraManager* rig = MakeRig();
        rig->PlayerVirtualCamera()->Damping = Vector3::One() * c.damping;
        engine::GameObject* car = Scene().CreateGameObject("Car");
        car->GetTransform()->SetPosition({4, 0, 6});
        // No frame runs between this call and the check, so the jump has to happen inside
        // SetCameraTarget itself.
        rig->SetCameraTarget(car->GetTransform());
        EXPECT_EQ(rig->Rig()->Position(), (Vector3{4, 0, 6})) << "a new target is jumped to";

        car->GetTransform()->SetPosition({14, 0, 6});
        Frames(1);
        // The car has moved 10 units in x; with damping 0.3 one frame may cover less than 2 of
        // them.
        const float x = rig->Rig()->Position().x;
        if (c.immediate) {
            EXPECT_FLOAT_EQ(x, 14.0f) << "no damping keeps up at once";
        } else {
            EXPECT_GT(x, 4.0f) << "moving after the car";
            EXPECT_LT(x, 6.0f) << "but trailing it";
        }
        Frames(180);
        EXPECT_NEAR(rig->Rig()->Position().x, 14.0f, 0.01f) << "caught up after three seconds";
        EXPECT_FLOAT_EQ(rig->Rig()->Position().z, 6.0f) << "an axis without movement stays";
    }
}

TEST_F(CameraManagerTest, PinchZoomsByTheConfiguredFlagsWithinLimits) {
    struct Case {
        // Bits that combine: 1 moves the dolly along z, 2 changes the orthographic size, 4 changes
        // the field of view.
        uint8_t flags;
        float delta;
        // Each value is start plus delta times sensitivity, then clamped: a delta of 0.1 turns 60
        // degrees into 60 + 0.1 * 20 = 62, while 100 stops at 90. A value whose flag is off keeps
        // its start.
        float dolly, ortho, fov;
    };
    // Defaults: dolly sensitivity 1 in [-5, 5], orthographic 1 in [2, 5] from 5, field of view 20 in [25, 90] from 60.
    for (Case c : {Case{1 | 4, 0.1f, 0.1f, 5.0f, 62.0f},
                   {2, -0.5f, 0.0f, 4.5f, 60.0f},
                   {1 | 2 | 4, 100.0f, 5.0f, 5.0f, 90.0f},
                   {1 | 4, -100.0f, -5.0f, 5.0f, 25.0f},
                   {0, 1.0f, 0.0f, 5.0f, 60.0f}}) {
        NewScene();
        GameConfig::Instance()->Camera.ZoomType = eCameraZoomType(c.flags);
        CameraManager* rig = MakeRig();
        Play();
        rig->onTouchZoomDelta(c.delta);
        EXPECT_NEAR(rig->Dolly()->LocalPosition().z, c.dolly, 1e-5f) << int(c.flags) << " by " << c.delta;
        EXPECT_NEAR(m_Camera->OrthographicSize, c.ortho, 1e-5f) << int(c.flags) << " by " << c.delta;
        EXPECT_NEAR(m_Camera->FieldOfView, c.fov, 1e-4f) << int(c.flags) << " by " << c.delta;
    }
}

TEST_F(CameraManagerTest, PinchOutsidePlayChangesNothing) {
    GameConfig::Instance()->Camera.ZoomType = eCameraZoomType(1 | 2 | 4);
    CameraManager* rig = MakeRig();
    rig->onTouchZoomDelta(0.5f); // no game manager: not playing
    Play();
    for (eGameState state : {eGameState::Idle, eGameState::Finished, eGameState::GameOver}) {
        GameManager::Instance()->GameState = state;
        InputManager::OnTouchZoomDelta.Raise(0.5f); // the input's pinch reaches the rig
    }
    // Exact comparison, because a refused pinch must not write the value at all.
    EXPECT_EQ(rig->Dolly()->LocalPosition().z, 0.0f);
    EXPECT_EQ(m_Camera->FieldOfView, 60.0f);
    GameManager::Instance()->GameState = eGameState::Playing;
    // The same event now has an effect, which shows that the rig was subscribed and that the state
    // alone held the zoom back above.
    InputManager::OnTouchZoomDelta.Raise(0.5f);
    EXPECT_FLOAT_EQ(rig->Dolly()->LocalPosition().z, 0.5f) << "while playing the pinch zooms";
}
