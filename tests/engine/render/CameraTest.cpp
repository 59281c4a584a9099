// Cameras convert between world, viewport and screen points the way the GL pipeline draws them.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Gives each test a fresh scene and one untagged camera on an 800 by 600 screen. The screen size
// is shared by the whole process, so TearDown sets 1280 by 720 for whatever runs next.
struct CameraFixture : ::testing::Test {
    Scene scene;
    Camera* camera = nullptr;
    void SetUp() override {
        Screen::SetSize(800, 600);
        GameObject* go = scene.CreateGameObject("Camera");
        camera = go->AddComponent<Camera>();
    }
    void TearDown() override { Screen::SetSize(1280, 720); }
};

void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Where GL would put the point: clip space from the camera's matrices, then the viewport transform.
Vector3 ThroughPipeline(const Camera& c, Vector3 world) {
    const Vector4 clip = c.ProjectionMatrix() * (c.WorldToCameraMatrix() * Vector4{world.x, world.y, world.z, 1});
    const Rect r = c.PixelRect();
    // Dividing by w gives -1 to 1 across the view, which is then stretched over the camera's pixel
    // rectangle: 0 lands on 400 when it is 800 wide. Depth is left at 0, so callers compare only x
    // and y.
    return {r.x + (clip.x / clip.w * 0.5f + 0.5f) * r.width, r.y + (clip.y / clip.w * 0.5f + 0.5f) * r.height, 0};
}

} // namespace

TEST_F(CameraFixture, PerspectiveProjectsKnownPoints) {
    camera->GetTransform()->SetPosition({0, 0, -10});
    camera->FieldOfView = 60;
    // Half the view's height and width ten units ahead, where world z = 0 lies for a camera at z =
    // -10: about 5.77 and 7.70.
    const float top = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f, right = top * 800.0f / 600.0f;
    struct Case {
        Vector3 world, screen;
    };
    for (auto c : {Case{{0, 0, 0}, {400, 300, 10}}, Case{{0, top, 0}, {400, 600, 10}},
                   Case{{-right, -top, 0}, {0, 0, 10}}, Case{{right * 0.5f, 0, 10}, {500, 300, 20}}}) {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f, "world to screen");
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-3f, "screen to world");
    }
}

TEST_F(CameraFixture, RoundTripsAndMatchesTheGlPipelineWhenTurned) {
    for (bool ortho : {false, true}) {
        camera->Orthographic = ortho;
        camera->OrthographicSize = 4;
        camera->GetTransform()->SetPosition({3, 8, -6});
        camera->GetTransform()->SetEulerAngles({40, -25, 10});
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{2, 1, 3}, Vector3{-4, 0.5f, 1}}) {
            const Vector3 s = camera->WorldToScreenPoint(p);
            ExpectNear(camera->ScreenToWorldPoint(s), p, 1e-3f, ortho ? "ortho round trip" : "round trip");
            // A round trip alone would still pass if both directions shared the same mistake, so
            // the screen point is also checked against the camera's matrices.
            const Vector3 gl = ThroughPipeline(*camera, p);
            EXPECT_NEAR(s.x, gl.x, 1e-2f) << (ortho ? "ortho" : "perspective");
            EXPECT_NEAR(s.y, gl.y, 1e-2f) << (ortho ? "ortho" : "perspective");
            const Vector3 v = camera->WorldToViewportPoint(p);
            ExpectNear(camera->ViewportToWorldPoint(v), p, 1e-3f, "viewport round trip");
        }
    }
}

TEST_F(CameraFixture, OrthographicCoversItsSizeAndViewportRect) {
    camera->Orthographic = true;
    camera->OrthographicSize = 5;
    camera->ViewportRect = {0.5f, 0, 0.5f, 1}; // the right half: 400 x 600 pixels
    EXPECT_EQ(camera->PixelWidth(), 400);
    EXPECT_EQ(camera->PixelHeight(), 600);
    // OrthographicSize is half the view's height, so half the width follows from the 400 by 600
    // pixel shape: about 3.33.
    const float halfWidth = 5.0f * 400.0f / 600.0f;
    ExpectNear(camera->WorldToScreenPoint({halfWidth, 5, 7}), {800, 600, 7}, 1e-2f, "top right");
    ExpectNear(camera->WorldToScreenPoint({-halfWidth, -5, 7}), {400, 0, 7}, 1e-2f, "bottom left");
    // Viewport points are relative to the camera's own rectangle: its centre is 0.5, although it
    // lies at three quarters of the screen's width.
    ExpectNear(camera->WorldToViewportPoint({0, 0, 3}), {0.5f, 0.5f, 3}, 1e-4f, "centre");
}

TEST_F(CameraFixture, RaysLeaveFromTheNearPlaneThroughTheScreenPoint) {
    camera->GetTransform()->SetPosition({1, 5, -5});
    camera->GetTransform()->LookAt({0, 0, 0});
    const Ray centre = camera->ScreenPointToRay({400, 300, 0});
    ExpectNear(centre.Direction, (Vector3{0, 0, 0} - Vector3{1, 5, -5}).Normalized(), 1e-4f, "centre ray");
    const Vector3 target = camera->ScreenToWorldPoint({120, 470, 9});
    const Ray r = camera->ScreenPointToRay({120, 470, 0});
    const Vector3 toTarget = target - r.Origin;
    // The cross product of two unit vectors has the sine of their angle as its length, so near
    // zero means the ray runs along the line to the target.
    ExpectNear(Vector3::Cross(r.Direction, toTarget.Normalized()), Vector3::Zero(), 1e-4f, "ray through point");
    EXPECT_NEAR(camera->WorldToScreenPoint(r.Origin).z, camera->NearClipPlane, 1e-4f);

    camera->Orthographic = true;
    // A corner pixel, where a perspective ray would lean away from the forward axis.
    const Ray o = camera->ScreenPointToRay({0, 0, 0});
    ExpectNear(o.Direction, camera->GetTransform()->Forward(), 1e-5f, "orthographic rays are parallel");
}

TEST_F(CameraFixture, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // The fixture's camera is enabled but has no tag, so it does not count.
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* a = scene.CreateGameObject("A");
    a->SetTag("MainCamera");
    Camera* ca = a->AddComponent<Camera>();
    GameObject* b = scene.CreateGameObject("B");
    b->SetTag("MainCamera");
    Camera* cb = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), ca);
    ca->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), cb);
    // Deactivating the object rules its camera out just as disabling the component did for the
    // first one.
    b->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
