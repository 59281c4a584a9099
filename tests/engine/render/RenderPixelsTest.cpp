// What the player sees: a small known scene drawn off-screen, its pixels probed where the camera puts known points.
#include <gtest/gtest.h>

#include "OffscreenWindow.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {

// A red 2 m box standing on a grey plane, lit straight from above, seen from the front and above.
struct LitScene : ::testing::Test {
    // Renders a fixed scene and compares single pixels with colours worked out by hand. SetUp
    // builds the camera, sun, plane and box; a test changes one thing, calls Draw to step the
    // scene and read the window back, then asks Probe for the colour at a world point. Probe reads
    // the frame stored by the last Draw, so a change shows only after another Draw. The members
    // kept here are the parts that tests adjust.
    Scene scene;
    Window* window = nullptr;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* box = nullptr;
    std::shared_ptr<Material> red = std::make_shared<Material>("Lit");
    test::Frame frame;

    void SetUp() override {
        window = test::OpenOffscreen(scene, 160, 120);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // with a null window.
        ASSERT_NE(window, nullptr);
        GameObject* cam = scene.CreateGameObject("Camera");
        cam->GetTransform()->SetPosition({0, 6, -6});
        cam->GetTransform()->LookAt({0, 0.5f, 0});
        camera = cam->AddComponent<Camera>();
        camera->BackgroundColor = Color(0, 0, 1);
        camera->FieldOfView = 60;

        GameObject* light = scene.CreateGameObject("Sun");
        light->GetTransform()->SetEulerAngles({90, 0, 0}); // shining straight down
        sun = light->AddComponent<Light>();

        RenderSettings& s = scene.Module<SceneRenderer>().Settings;
        // Flat ambient and no fog keep the expected colours simple: albedo x (0.2 + sun), with the
        // sun's part 1 on a surface facing it and 0 on one side-on to it.
        s.AmbientMode = eAmbientMode::Flat;
        s.AmbientLight = Color(0.2f, 0.2f, 0.2f);
        s.Fog = false;

        auto grey = std::make_shared<Material>("Lit");
        grey->SetColor("_Color", Color(0.5f, 0.5f, 0.5f));
        GameObject* plane = scene.CreateGameObject("Plane");
        plane->AddComponent<MeshFilter>(ProceduralMesh::Plane(40, 40));
        plane->AddComponent<MeshRenderer>(grey);

        red->SetColor("_Color", Color(1, 0, 0));
        GameObject* b = scene.CreateGameObject("Box");
        // Raised by half its height, the box stands on the plane with its top at y = 2 and its
        // front face at z = -1, where the probes aim.
        b->GetTransform()->SetPosition({0, 1, 0});
        b->AddComponent<MeshFilter>(ProceduralMesh::Box({2, 2, 2}));
        box = b->AddComponent<MeshRenderer>(red);
    }

    /// One yellow particle, 1.2 wide, standing still at the point.
    ParticleSystem* Puff(Vector3 i_At) {
        // Created inactive so that every setting is in place before the effect wakes.
        GameObject* fx = scene.CreateInactiveGameObject("Puff");
        fx->GetTransform()->SetPosition(i_At);
        ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
        ps->PlayOnAwake = false;
        ps->RateOverTime = 0;
        ps->Bursts = {{0.0f, 1, 1, 0.0f}};
        ps->StartSpeed = 0.0f;
        ps->ShapeRadius = 0;
        ps->StartSize = 1.2f;
        ps->StartColor = Color(1, 1, 0);
        ps->Material = std::make_shared<Material>("Particle");
        ps->Material->SetTexture("_MainTex", Texture::White());
        fx->SetActive(true);
        // Emits the one particle and leaves the effect paused, so the frames drawn later do not
        // age it.
        ps->Simulate(0.1f);
        return ps;
    }
    // Projects through the fixture's camera. A point outside the picture is clamped to the nearest
    // border pixel, so probe points have to be in view to mean anything.
    Color Probe(Vector3 i_World) { return frame.At(camera->WorldToScreenPoint(i_World)); }
    void Draw() {
        scene.Step(1.0f / 60.0f);
        // A failed read ends Draw but not the calling test, which would then probe an older frame.
        ASSERT_TRUE(frame.Read(*window));
    }
};

} // namespace

TEST_F(LitScene, LitFacesShadowedFacesSkyAndGround) {
    Draw();
    ASSERT_EQ(frame.Width, 160);
    EXPECT_TRUE(test::Near(Probe({0, 2, 0}), Color(1, 0, 0))) << "top face: ambient + full sun, clamped";
    // The sun shines parallel to this face and adds nothing, which leaves 0.2 of the red.
    EXPECT_TRUE(test::Near(Probe({0, 1, -1}), Color(0.2f, 0, 0))) << "front face: ambient only";
    EXPECT_TRUE(test::Near(Probe({-3, 0, -2}), Color(0.6f, 0.6f, 0.6f))) << "plane: 0.5 x (0.2 + 1)";
    // At counts rows from the bottom, so 119 is the top row of 120 and must show the background
    // colour.
    EXPECT_TRUE(test::Near(frame.At(80, 119), Color(0, 0, 1))) << "the top row is sky (image rows are not flipped)";
}

TEST_F(LitScene, PropertyBlockDesaturatesAndEmissionBrightens) {
    MaterialPropertyBlock block;
    block.SetFloat("_Desaturate", 1.0f);
    box->SetPropertyBlock(block);
    // Changes the material itself, while the block overrides only _Desaturate, so the box shows
    // both.
    red->SetColor("_EmissionColor", Color(0, 0, 0.3f));
    Draw();
    // Front face: (0.2, 0, 0.3) turned grey.
    const float grey = 0.299f * 0.2f + 0.114f * 0.3f;
    // Emission is added before the grey is taken: 0.299 x 0.2 + 0.114 x 0.3 = 0.094 in all three
    // channels. Added afterwards, it would leave the face bluish.
    EXPECT_TRUE(test::Near(Probe({0, 1, -1}), Color(grey, grey, grey)));
    EXPECT_TRUE(test::Near(Probe({-3, 0, -2}), Color(0.6f, 0.6f, 0.6f))) << "other renderers keep their look";
}

TEST_F(LitScene, FogCoversGeometryButNotTheSky) {
    RenderSettings& s = scene.Module<SceneRenderer>().Settings;
    s.Fog = true;
    s.FogColor = Color(0, 1, 0);
    s.FogStartDistance = 0;
    // The camera is several units from everything it sees, about 7.2 from the box's top, so all
    // geometry is past the end distance and takes the full fog colour.
    s.FogEndDistance = 1;
    Draw();
    EXPECT_TRUE(test::Near(Probe({0, 2, 0}), Color(0, 1, 0)));
    EXPECT_TRUE(test::Near(Probe({-3, 0, -2}), Color(0, 1, 0)));
    EXPECT_TRUE(test::Near(frame.At(80, 119), Color(0, 0, 1)));
}

TEST_F(LitScene, EachAmbientModeLightsTheFaceTheSunMisses) {
    // The front face sees no sun, so it shows the ambient of the mode times the red albedo.
    struct Case {
        eAmbientMode mode;
        float intensity;
        float red;
    };
    RenderSettings& s = scene.Module<SceneRenderer>().Settings;
    // With all three colours equal, the result does not depend on which way the face points.
    s.AmbientSkyColor = s.AmbientEquatorColor = s.AmbientGroundColor = Color(0.3f, 0.3f, 0.3f);
    s.AmbientLight = Color(0.1f, 0.1f, 0.1f);
    for (Case c : {Case{eAmbientMode::Skybox, 2.0f, 0.6f},
                   {eAmbientMode::Skybox, 0.5f, 0.15f},
                   {eAmbientMode::Trilight, 2.0f, 0.3f},
                   {eAmbientMode::Flat, 2.0f, 0.1f},
                   {eAmbientMode::Custom, 2.0f, 0.1f}}) {
        // Intensity scales the skybox mode alone: 0.3 x 2 = 0.6 and 0.3 x 0.5 = 0.15. Trilight
        // stays at 0.3 and the last two modes show AmbientLight's 0.1, although their intensity is
        // 2 as well.
        s.AmbientMode = c.mode;
        s.AmbientIntensity = c.intensity;
        Draw();
        EXPECT_TRUE(test::Near(Probe({0, 1, -1}), Color(c.red, 0, 0)))
            << "mode " << int(c.mode) << ", intensity " << c.intensity;
    }
}

TEST_F(LitScene, SlantedSunCastsAShadowBesideTheBox) {
    // Travelling towards +x and down at 60 degrees: the box shades the plane on its +x side.
    sun->GetTransform()->SetEulerAngles({60, 90, 0});
    sun->Shadows = eLightShadows::Hard;
    Draw();
    // The shadow of the 2 m box reaches 2 / tan 60 = 1.15 past its side at x = 1, to about x =
    // 2.15, so 1.6 is well inside it. The mirrored point at -1.6 is in the sun.
    const Color lit = Probe({-1.6f, 0, -0.5f}), shaded = Probe({1.6f, 0, -0.5f});
    const float sunOnPlane = std::sin(60.0f * Mathf::Deg2Rad);
    // The plane gets sin 60 = 0.866 of the sun, so 0.5 x (0.2 + 0.866) = 0.53.
    EXPECT_TRUE(test::Near(lit, Color(0.5f, 0.5f, 0.5f) * (0.2f + sunOnPlane)));
    EXPECT_TRUE(test::Near(shaded, Color(0.1f, 0.1f, 0.1f))) << "in the shadow only the ambient light is left";
    sun->Shadows = eLightShadows::None;
    Draw();
    EXPECT_TRUE(test::Near(Probe({1.6f, 0, -0.5f}), lit)) << "without shadows both sides match";
}

TEST_F(LitScene, ProjectorMarksTheGroundAndParticlesFaceTheCamera) {
    GameObject* p = scene.CreateGameObject("Marker");
    // Placed straight above the ground point probed below. No rotation is set, and the projector
    // still marks the ground beneath it.
    p->GetTransform()->SetPosition({-3, 5, -2});
    Projector* pr = p->AddComponent<Projector>();
    pr->OrthographicSize = 0.5f;
    pr->Material = std::make_shared<Material>("Projector");
    pr->Material->SetColor("_Color", Color(0, 1, 0, 1));

    Puff({2.5f, 1, -2});

    Draw();
    EXPECT_TRUE(test::Near(Probe({-3, 0, -2}), Color(0, 1, 0))) << "marker centre";
    // One unit from the marker's centre, beyond its size of 0.5, so the plane keeps its sunlit
    // grey.
    EXPECT_TRUE(test::Near(Probe({-3, 0, -3}), Color(0.6f, 0.6f, 0.6f))) << "outside the marker";
    EXPECT_TRUE(test::Near(Probe({2.5f, 1, -2}), Color(1, 1, 0))) << "particle billboard";
}

TEST_F(LitScene, TheFrameCountsWhatEachPassDraws) {
    // The box's 12 triangles and the plane's 2, each corner of an instanced mesh shaded once per instance.
    sun->Shadows = eLightShadows::Hard;
    Draw();
    // Held by reference: every Draw below refreshes the same counts, and a copy would keep the
    // first frame's numbers.
    const SceneRenderer::FrameCounts& counts = scene.Module<SceneRenderer>().LastFrameCounts();
    EXPECT_EQ(counts.Opaque.Triangles, 14);
    // 14 triangles x 3 corners.
    EXPECT_EQ(counts.Opaque.Vertices, 42);
    EXPECT_EQ(counts.Shadow.Triangles, 14);
    EXPECT_EQ(counts.Transparent.Triangles, 0);
    box->CastShadows = false;
    Draw();
    EXPECT_EQ(counts.Shadow.Triangles, 2) << "only the plane casts";
    // Switching off the shadow takes the box out of the shadow pass and leaves the visible pass as
    // it was.
    EXPECT_EQ(counts.Opaque.Triangles, 14);
    sun->Shadows = eLightShadows::None;
    Draw();
    EXPECT_EQ(counts.Shadow.Draws, 0) << "no shadow map";
}

TEST_F(LitScene, ARoundingUnderAShadowTexelCastsWithItsPlainBox) {
    // Slanted sun as in the shadow test above: the box shades the plane on its +x side.
    sun->GetTransform()->SetEulerAngles({60, 90, 0});
    sun->Shadows = eLightShadows::Hard;
    MeshFilter* filter = box->GetGameObject()->GetComponent<MeshFilter>();
    const SceneRenderer::FrameCounts& counts = scene.Module<SceneRenderer>().LastFrameCounts();
    // The plain box inside is off by 0.42 of the radius: about 0.008 for the small rounding, finer
    // than a shadow texel here, and 0.38 for the large one, which needs its real mesh.
    for (float radius : {0.02f, 0.9f}) {
        filter->SharedMesh = ProceduralMesh::RoundedBox({2, 2, 2}, radius, 2);
        // Taken from the mesh, so the check does not depend on how many triangles a rounding
        // produces; the 2 added below are the plane's.
        const int64_t own = int64_t(filter->SharedMesh->Triangles().size() / 3);
        Draw();
        EXPECT_EQ(counts.Opaque.Triangles, own + 2) << radius;
        EXPECT_EQ(counts.Shadow.Triangles, (radius < 0.1f ? 12 : own) + 2)
            << radius << ": the plain box only for a small rounding";
    }
    // The plain box's shadow is where the rounded box's is.
    filter->SharedMesh = ProceduralMesh::RoundedBox({2, 2, 2}, 0.02f, 2);
    Draw();
    EXPECT_TRUE(test::Near(Probe({1.6f, 0, -0.5f}), Color(0.1f, 0.1f, 0.1f)));
    // The sunny side is checked too, since a plane wholly in shadow would pass the line above.
    EXPECT_FALSE(test::Near(Probe({-1.6f, 0, -0.5f}), Color(0.1f, 0.1f, 0.1f)));
}

TEST_F(LitScene, AProjectorLeavesOutTheLayersItIgnores) {
    // A marker over the box's top and the ground beside it: the box's top takes it until its layer is left out.
    GameObject* p = scene.CreateGameObject("Marker");
    p->GetTransform()->SetPosition({-1, 5, 0});
    Projector* pr = p->AddComponent<Projector>();
    pr->OrthographicSize = 1.5f;
    pr->Material = std::make_shared<Material>("Projector");
    pr->Material->SetColor("_Color", Color(0, 1, 0, 1));
    box->GetGameObject()->SetLayer(12);
    // The marker is centred on x = -1 and reaches 1.5 to either side, from -2.5 to 0.5. The first
    // point is on the box's top, and the second is on the ground beyond the box's side at x = -1.
    const Vector3 boxTop{-0.5f, 2, 0}, ground{-2.2f, 0, 0};
    Draw();
    EXPECT_TRUE(test::Near(Probe(boxTop), Color(0, 1, 0)));
    EXPECT_TRUE(test::Near(Probe(ground), Color(0, 1, 0)));
    // A bit mask with one bit for each layer number, so bit 12 stands for the layer given to the
    // box above.
    pr->IgnoreLayers = 1u << 12;
    Draw();
    EXPECT_TRUE(test::Near(Probe(boxTop), Color(1, 0, 0))) << "the box keeps its own look";
    EXPECT_TRUE(test::Near(Probe(ground), Color(0, 1, 0))) << "the ground still shows the marker";
}

// A camera with a target draws the box into the off-screen buffer, round a transparent clear, and leaves the window
// as the last frame left it.
TEST_F(LitScene, ACameraWithATargetDrawsOffScreenAroundATransparentClear) {
    Draw();
    // A full copy of the pixels, as frame itself is read again at the end of the test.
    const test::Frame before = frame;
    RenderTexture picture(48, 32);
    GameObject* studio = scene.CreateGameObject("Studio");
    studio->GetTransform()->SetPosition({0, 1, -5});
    studio->GetTransform()->LookAt({0, 1, 0});
    Camera* shot = studio->AddComponent<Camera>();
    // Disabled, the camera has no part in the scene's own frames, and RenderNow can still draw it
    // on request.
    shot->SetEnabled(false);
    shot->TargetTexture = &picture;
    // The zero alpha is what leaves the surroundings transparent; the green would show up if the
    // clear colour leaked into the box.
    shot->BackgroundColor = Color(0, 1, 0, 0);
    shot->FieldOfView = 40;
    EXPECT_EQ(shot->PixelWidth(), 48) << "the picture's size, not the window's";
    ASSERT_TRUE(scene.Module<SceneRenderer>().RenderNow(*shot));
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(picture.ReadPixels(rgba));
    ASSERT_EQ(rgba.size(), size_t(48 * 32 * 4));
    // Rows count from the bottom, so y = 30 of 32 is near the top, and each pixel takes four bytes
    // with alpha last.
    const auto at = [&](int x, int y) { return &rgba[(size_t(y) * 48 + size_t(x)) * 4]; };
    EXPECT_EQ(at(24, 16)[3], 255) << "the box is opaque";
    // The face turned to this camera gets ambient light only, 0.2 x 255 = 51, so the limit of 20
    // leaves room.
    EXPECT_GT(at(24, 16)[0], 20);
    EXPECT_EQ(at(24, 16)[1], 0) << "and red";
    EXPECT_EQ(at(1, 30)[3], 0) << "the sky above it is transparent";
    const std::shared_ptr<Texture> texture = picture.ToTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 48);
    // Reads the window again with no Step in between, so any difference would come from the
    // off-screen drawing.
    ASSERT_TRUE(frame.Read(*window));
    EXPECT_EQ(frame.Rgba, before.Rgba) << "the window's frame is untouched";
}

// Each quality switch shows in the picture: a lower render scale still fills the window with the same scene, shadows
// off light the shaded ground, no particles leave the billboard out, and the sample count reaches the window.
TEST_F(LitScene, EachQualitySwitchReachesThePicture) {
    sun->GetTransform()->SetEulerAngles({60, 90, 0});
    sun->Shadows = eLightShadows::Hard;
    // Placed on the -x side, away from the shadow that the slanted sun throws towards +x.
    ParticleSystem* ps = Puff({-2.5f, 1, -2});

    SceneRenderer& renderer = scene.Module<SceneRenderer>();
    // These are probe points; box hides the fixture's renderer of the same name for the rest of
    // this test.
    const Vector3 shaded{1.6f, 0, -0.5f}, box{0, 2, 0}, puff{-2.5f, 1, -2}, far{3, 0, 3};
    Draw();
    // Colours at full quality, the reference for each switch below. Every switch is put back
    // before the next one changes, so a difference has a single cause.
    const Color shadedSeen = Probe(shaded), boxSeen = Probe(box), farSeen = Probe(far);
    ASSERT_TRUE(test::Near(Probe(puff), Color(1, 1, 0)));

    renderer.Quality.RenderScale = 0.5f;
    Draw();
    // The scaled picture is blended from fewer pixels, hence twice the usual tolerance.
    EXPECT_TRUE(test::Near(Probe(box), boxSeen, 0.08f)) << "half scale: the box where it was";
    // A smaller picture left in one corner of the window, not stretched over it, would miss this
    // distant point.
    EXPECT_TRUE(test::Near(Probe(far), farSeen, 0.08f)) << "and the far corner of the ground still drawn";
    renderer.Quality.RenderScale = 1.0f;

    renderer.Quality.Shadows = false;
    Draw();
    EXPECT_FALSE(test::Near(Probe(shaded), shadedSeen)) << "no shadow map: the ground beside the box is lit";
    renderer.Quality.Shadows = true;

    renderer.Quality.Particles = 0.0f;
    Draw();
    EXPECT_FALSE(test::Near(Probe(puff), Color(1, 1, 0))) << "no particles drawn";
    // The setting governs drawing, not simulation, so gameplay that counts particles sees no
    // change.
    EXPECT_EQ(ps->ParticleCount(), 1) << "but the particle lives on";
    renderer.Quality.Particles = 1.0f;

    renderer.Quality.Samples = 2;
    Draw();
    // Two frames pass before the check, which gives a new sample count one whole frame to reach
    // the window.
    Draw();
    EXPECT_EQ(window->Samples(), 2);
    EXPECT_TRUE(test::Near(Probe(box), boxSeen)) << "a multisampled frame shows the same scene";
}
