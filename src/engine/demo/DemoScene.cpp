/*
 * Builds a fixed showcase scene in code, with no asset files. BuildDemoScene runs the Add helpers
 * one after another, and each creates its objects directly in the scene it is handed, which is the
 * only state they share. Lit and Shape turn a colour and a procedural mesh into a drawable object,
 * while AddUi does the same for canvas children. RenderDemoScreenshot wraps this for off-screen
 * use: it opens a headless window on a local scene, builds the demo, steps it by a fixed time and
 * saves the image.
 */
#include "engine/demo/DemoScene.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

// Makes a new material on each call, so recolouring one object leaves the others alone. A caller
// that wants several objects to share one keeps the pointer, as AddArena does for its three rims.
std::shared_ptr<Material> Lit(Color i_Color) {
    auto m = std::make_shared<Material>("Lit");
    m->SetColor("_Color", i_Color);
    return m;
}

// Position and angles are local, so with a parent they count from that parent. Mesh and material
// are taken by value and moved on, which leaves a caller's own pointer to a shared material
// intact.
GameObject* Shape(Scene& i_Scene, const char* i_Name, std::shared_ptr<Mesh> i_Mesh,
                  std::shared_ptr<Material> i_Material, Vector3 i_Position, Vector3 i_Euler = Vector3::Zero(),
                  Transform* i_Parent = nullptr) {
    GameObject* go = i_Scene.CreateGameObject(i_Name, i_Parent);
    go->GetTransform()->SetLocalPosition(i_Position);
    go->GetTransform()->SetLocalEulerAngles(i_Euler);
    go->AddComponent<MeshFilter>(std::move(i_Mesh));
    go->AddComponent<MeshRenderer>(std::move(i_Material));
    return go;
}

// A ring with a soft edge, for the landing marker.
std::shared_ptr<Texture> RingTexture() {
    constexpr int n = 128;
    std::vector<uint8_t> px(size_t(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres and maps them to -1..1, so the picture is symmetric: x = 0
            // gives -0.992 and x = 127 gives +0.992.
            const float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Peaks at r = 0.8 and falls linearly to nothing at 0.68 and 0.92. The ring thus ends
            // inside the texture, and its border pixels stay transparent.
            const float ring = Mathf::Clamp01(1.0f - std::fabs(r - 0.8f) / 0.12f);
            // The centre dot is full up to r = 0.16 and gone from 0.22 on.
            const float dot = Mathf::Clamp01((0.22f - r) / 0.06f);
            const float a = Mathf::Max(ring, dot);
            uint8_t* p = &px[size_t((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // The factor 1.5 widens the opaque core and leaves a narrower soft edge: a = 0.5 gives
            // 0.75 and is stored as 191, and from a = 2/3 up it is fully opaque. The clamp must
            // come before the cast, since 1.5 * 255 does not fit a byte.
            p[3] = uint8_t(Mathf::Clamp01(a * 1.5f) * 255.0f);
        }
    return Texture::FromPixels(n, n, px.data(), true);
}

// A checker of two close tones, so the arena floor reads as tiles.
std::shared_ptr<Texture> TileTexture() {
    constexpr int n = 64;
    std::vector<uint8_t> px(size_t(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Darkens two pixels along just two sides. When the texture repeats, the neighbouring
            // tile supplies the other two, so the seams are two pixels wide and not four.
            const bool edge = x < 2 || y < 2;
            const uint8_t v = edge ? 238 : 255;
            uint8_t* p = &px[size_t((y * n + x) * 4)];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    auto t = Texture::FromPixels(n, n, px.data(), true);
    // AddArena tiles this texture with a scale of 8, which needs coordinates beyond the edge to
    // wrap around.
    t->SetRepeat(true);
    return t;
}

void AddLightsAndSettings(Scene& i_Scene) {
    GameObject* sun = i_Scene.CreateGameObject("Directional Light");
    sun->GetTransform()->SetEulerAngles({50, -35, 0});
    Light* l = sun->AddComponent<Light>();
    l->Color = Color(1.0f, 0.95f, 0.86f);
    l->Intensity = 0.72f;
    l->Shadows = eLightShadows::Hard;
    l->ShadowStrength = 0.8f;

    GameObject* fill = i_Scene.CreateGameObject("Fill Light");
    fill->GetTransform()->SetEulerAngles({25, 150, 0});
    Light* f = fill->AddComponent<Light>();
    f->Color = Color(0.7f, 0.8f, 1.0f);
    f->Intensity = 0.25f;

    // Must stay a reference: the settings are written in place in the scene's renderer, and a copy
    // would be lost on return.
    RenderSettings& s = i_Scene.Module<SceneRenderer>().Settings;
    s.AmbientMode = eAmbientMode::Trilight;
    s.AmbientSkyColor = Color(0.44f, 0.48f, 0.58f);
    s.AmbientEquatorColor = Color(0.42f, 0.42f, 0.46f);
    s.AmbientGroundColor = Color(0.3f, 0.28f, 0.27f);
    s.Fog = true;
    // Same colour as the camera's background in AddCamera, so the far ground fades into the
    // backdrop with no visible horizon. Change the two together.
    s.FogColor = Color(0.62f, 0.86f, 0.98f);
    s.FogStartDistance = 22.0f;
    s.FogEndDistance = 75.0f;
    // Reaches past the whole arena: its far corners lie about 26 units from the camera.
    s.ShadowDistance = 45.0f;
}

void AddCamera(Scene& i_Scene) {
    GameObject* go = i_Scene.CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform()->SetPosition({0, 10.5f, -14.5f});
    // Aim after placing, because the direction is worked out from the current position. Here the
    // camera looks down by about 34 degrees.
    go->GetTransform()->LookAt({0, 0.4f, 0.6f});
    Camera* c = go->AddComponent<Camera>();
    c->FieldOfView = 42.0f;
    c->BackgroundColor = Color(0.62f, 0.86f, 0.98f);
    c->FarClipPlane = 200.0f;
}

void AddArena(Scene& i_Scene) {
    auto ground = Lit(Color(0.72f, 0.86f, 0.6f));
    Shape(i_Scene, "Ground", ProceduralMesh::Plane(400, 400), ground, {0, -1.2f, 0})->SetTag("Ground");

    auto floor = Lit(Color(0.88f, 0.86f, 0.82f));
    floor->SetTexture("_MainTex", TileTexture());
    floor->SetTextureScale("_MainTex", {8, 8});
    // The box is 1.2 high and centred at -0.6, so its top is the y = 0 plane on which the shapes
    // stand and its bottom meets the ground at -1.2.
    GameObject* arena =
        Shape(i_Scene, "Arena", ProceduralMesh::RoundedBox({18, 1.2f, 14}, 0.35f, 2), floor, {0, -0.6f, 0});
    arena->SetTag("Ground");
    // Raised rims along the back and sides keep the eye in the arena.
    auto rim = Lit(Color(0.98f, 0.55f, 0.35f));
    // The rims overlap the floor's edge by 0.1, so no gap shows: this one spans z 6.9 to 7.5 and
    // the floor ends at 7. The front stays open towards the camera.
    Shape(i_Scene, "Rim Back", ProceduralMesh::RoundedBox({18.4f, 0.6f, 0.6f}, 0.2f, 2), rim, {0, 0.1f, 7.2f});
    Shape(i_Scene, "Rim Left", ProceduralMesh::RoundedBox({0.6f, 0.6f, 14.4f}, 0.2f, 2), rim, {-9.2f, 0.1f, 0});
    Shape(i_Scene, "Rim Right", ProceduralMesh::RoundedBox({0.6f, 0.6f, 14.4f}, 0.2f, 2), rim, {9.2f, 0.1f, 0});
}

void AddShapes(Scene& i_Scene) {
    // Each shape's y is half its height, which rests it on the floor: 0.7 for this box of 1.4, 1.0
    // for the capsule of 2.0. Change a size and its y must follow.
    Shape(i_Scene, "Box", ProceduralMesh::Box({1.4f, 1.4f, 1.4f}), Lit(Color(0.95f, 0.3f, 0.3f)), {-6, 0.7f, 2.5f},
          {0, 20, 0});
    Shape(i_Scene, "Rounded Box", ProceduralMesh::RoundedBox({1.6f, 1.2f, 1.6f}, 0.3f, 2), Lit(Color(1.0f, 0.6f, 0.2f)),
          {-3, 0.6f, 3.5f}, {0, -15, 0});
    Shape(i_Scene, "Cylinder", ProceduralMesh::Cylinder(0.7f, 1.6f, 14), Lit(Color(1.0f, 0.85f, 0.25f)), {0, 0.8f, 4});
    Shape(i_Scene, "Sphere", ProceduralMesh::Sphere(0.8f, 12, 8), Lit(Color(0.45f, 0.85f, 0.4f)), {3, 0.8f, 3.5f});
    Shape(i_Scene, "Capsule", ProceduralMesh::Capsule(0.5f, 2.0f, 12, 3), Lit(Color(0.25f, 0.8f, 0.8f)),
          {6, 1.0f, 2.5f});
    Shape(i_Scene, "Cone", ProceduralMesh::Cone(0.75f, 1.6f, 14), Lit(Color(0.3f, 0.55f, 0.95f)), {-5, 0.8f, -1.5f});
    Shape(i_Scene, "Wedge", ProceduralMesh::Wedge({1.8f, 0.9f, 2.0f}), Lit(Color(0.65f, 0.45f, 0.9f)),
          {-2, 0.45f, -0.5f}, {0, 30, 0});
    Shape(i_Scene, "Torus", ProceduralMesh::Torus(0.7f, 0.25f, 18, 8), Lit(Color(1.0f, 0.5f, 0.7f)), {2, 0.25f, -0.5f});

    // The saw stands on edge and spins, driven by a looping clip.
    GameObject* saw = i_Scene.CreateGameObject("Saw");
    saw->GetTransform()->SetLocalPosition({5, 1.05f, -1.5f});
    saw->GetTransform()->SetLocalEulerAngles({0, 107, 90}); // the blade's face turned to the camera
    auto steel = Lit(Color(0.82f, 0.85f, 0.9f));
    Shape(i_Scene, "Blade", ProceduralMesh::SawDisc(0.95f, 18, 0.2f, 0.1f), steel, {0, 0, 0}, {0, 0, 0},
          saw->GetTransform());
    // The hub hangs under the blade and turns with it. The blade must therefore exist before Find
    // looks it up by name.
    Shape(i_Scene, "Hub", ProceduralMesh::Cylinder(0.25f, 0.2f, 10), Lit(Color(0.9f, 0.3f, 0.25f)), {0, 0, 0},
          {0, 0, 0}, saw->GetTransform()->Find("Blade"));
    auto spin = std::make_shared<AnimationClip>();
    spin->Name = "Spin";
    spin->WrapMode = eWrapMode::Loop;
    // One turn per second, in quarter steps: 0 degrees at 0 s, -90 at 0.25 s, up to -360 at 1 s. A
    // lone key at -360 would equal the start orientation and show no motion. That same equality
    // makes the loop seamless.
    for (int k = 0; k <= 4; ++k)
        spin->AddRotationKey("Blade", 0.25f * float(k), Quaternion::Euler(0, -90.0f * float(k), 0));
    Animation* anim = saw->AddComponent<Animation>();
    // Play picks the clip by name, so the clip is named and listed first.
    anim->Clips.push_back(spin);
    anim->Play("Spin");
}

void AddEffects(Scene& i_Scene) {
    // Sparks fly off the saw in bursts.
    GameObject* sparks = i_Scene.CreateGameObject("Sparks");
    sparks->GetTransform()->SetPosition({4.2f, 0.3f, -1.9f});
    sparks->GetTransform()->SetEulerAngles({-35, 0, 0});
    ParticleSystem* ps = sparks->AddComponent<ParticleSystem>();
    ps->Duration = 0.6f;
    ps->Looping = true;
    // With no steady rate, sparks come from the burst alone, once per 0.6 s loop. Lifetimes reach
    // 0.8 s, so the last sparks of one burst overlap the next.
    ps->RateOverTime = 0;
    ps->Bursts.push_back({0.0f, 36, 1, 0.01f});
    ps->StartLifetime = {0.5f, 0.8f};
    ps->StartSpeed = {3.0f, 6.0f};
    ps->StartSize = {0.16f, 0.3f};
    ps->StartColor = Color(1.0f, 0.85f, 0.3f);
    ps->RandomStartColor = true;
    ps->StartColorMax = Color(1.0f, 0.5f, 0.15f);
    ps->GravityModifier = 1.0f;
    ps->ShapeAngle = 35;
    ps->ShapeRadius = 0.1f;
    ps->ColorOverLifetime = {{0.0f, Color::White()}, {0.7f, Color(1, 1, 1, 0.9f)}, {1.0f, Color(1, 0.6f, 0.3f, 0)}};
    ps->SizeOverLifetime = {1.0f, 0.3f};
    ps->Material = std::make_shared<Material>("Particle");

    // A soft puff of smoke rises from the arena's middle.
    GameObject* smoke = i_Scene.CreateGameObject("Smoke");
    smoke->GetTransform()->SetPosition({-0.6f, 0.2f, 1.2f});
    ParticleSystem* sm = smoke->AddComponent<ParticleSystem>();
    // Nine puffs a second living about 1.9 s keep some 17 alive at once.
    sm->RateOverTime = 9;
    sm->StartLifetime = {1.6f, 2.2f};
    sm->StartSpeed = {0.6f, 1.1f};
    sm->StartSize = {0.5f, 0.8f};
    sm->StartRotation = {0, 360};
    sm->StartColor = Color(0.7f, 0.72f, 0.76f, 0.7f);
    sm->ShapeAngle = 18;
    sm->ShapeRadius = 0.3f;
    // Alpha is zero at both ends of a puff's life, so puffs neither pop in nor vanish abruptly.
    sm->ColorOverLifetime = {{0.0f, Color(1, 1, 1, 0)}, {0.15f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
    sm->SizeOverLifetime = {0.6f, 1.8f};
    sm->Material = std::make_shared<Material>("Particle");
    sm->Simulate(2.0f); // already smoking on the first frame
    sm->Play();

    // The landing marker of a cannon shot, projected onto the floor and the torus beside it.
    GameObject* marker = i_Scene.CreateGameObject("Cursor Projector");
    // Hangs 4 above the floor and points straight down; the far plane of 10 leaves ample reach to
    // the floor at y = 0.
    marker->GetTransform()->SetPosition({1.2f, 4, 1.2f});
    marker->GetTransform()->SetEulerAngles({90, 0, 0});
    Projector* pr = marker->AddComponent<Projector>();
    pr->OrthographicSize = 1.3f;
    pr->FarClipPlane = 10;
    pr->Material = std::make_shared<Material>("Projector");
    pr->Material->SetColor("_Color", Color(0.95f, 0.15f, 0.15f, 0.9f));
    pr->Material->SetTexture("_MainTex", RingTexture());
}

// One canvas child with a rect anchored to a point of its parent.
template <class T>
T* AddUi(Scene& i_Scene, const char* i_Name, Transform* i_Parent, Vector2 i_Anchor, Vector2 i_Position,
         Vector2 i_Size) {
    GameObject* go = i_Scene.CreateGameObject(i_Name, i_Parent);
    auto* rt = go->AddComponent<RectTransform>();
    // Anchors and pivot share one point, so the position is the offset between the same corner of
    // parent and child, and the size delta is the full size. The coin badge, anchored at {0, 1}
    // with {40, -40}, has its top left corner 40 right of and 40 below the canvas's.
    rt->SetAnchors(i_Anchor, i_Anchor);
    rt->SetPivot(i_Anchor);
    rt->SetSizeDelta(i_Size);
    rt->SetAnchoredPosition(i_Position);
    return go->AddComponent<T>();
}

// The HUD of the demo: a title, a coin badge, a radial timer and a button, laid out for 1080x1920 and
// scaled to the screen.
void AddCanvas(Scene& i_Scene) {
    GameObject* root = i_Scene.CreateGameObject("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->ReferenceResolution = {1920, 1080};
    scaler->MatchWidthOrHeight = 1.0f;
    Transform* top = root->GetTransform();

    auto* title = AddUi<Text>(i_Scene, "Title", top, {0.5f, 1.0f}, {0, -40}, {1200, 130});
    title->SetText("GEARSAW <color=#FFD23F>DEMO</color>");
    title->FontSize = 96;
    title->FontStyle = eFontStyle::Bold;
    title->Alignment = eTextAlignment::Center;
    title->OutlineWidth = 6;
    title->OutlineColor = Color::FromBytes(40, 30, 60);

    auto* badge = AddUi<Image>(i_Scene, "Coins", top, {0.0f, 1.0f}, {40, -40}, {300, 100});
    badge->SetSprite(Sprite::RoundedRect(48));
    badge->Type = eImageType::Sliced;
    badge->SetColor(Color(0.1f, 0.12f, 0.2f, 0.75f));
    auto* coin = AddUi<Image>(i_Scene, "Coin", badge->GetTransform(), {0.0f, 0.5f}, {14, 0}, {72, 72});
    coin->SetSprite(Sprite::Circle(64));
    coin->SetColor(Color::FromBytes(255, 200, 40));
    // Measured from the badge's right edge: the text covers x 86 to 276 of 300, starting just
    // where the coin (14 to 86) ends.
    auto* amount = AddUi<Text>(i_Scene, "Amount", badge->GetTransform(), {1.0f, 0.5f}, {-24, 0}, {190, 90});
    amount->SetText(Text::Format("{0}", 1250));
    amount->FontSize = 60;
    amount->FontStyle = eFontStyle::Bold;
    amount->Alignment = eTextAlignment::Right;

    auto* track = AddUi<Image>(i_Scene, "TimerTrack", top, {1.0f, 1.0f}, {-40, -40}, {150, 150});
    track->SetSprite(Sprite::Circle(128));
    track->SetColor(Color(0.1f, 0.12f, 0.2f, 0.6f));
    // Centred in the track and 20 smaller, which leaves a rim of 10 around it.
    auto* timer = AddUi<Image>(i_Scene, "Timer", track->GetTransform(), {0.5f, 0.5f}, {0, 0}, {130, 130});
    timer->SetSprite(Sprite::Circle(128));
    timer->Type = eImageType::Filled;
    timer->FillMethod = eFillMethod::Radial360;
    timer->FillOrigin = kFillOriginRadialTop;
    // Fills about 238 of 360 degrees, starting at the top.
    timer->FillAmount = 0.66f;
    timer->SetColor(Color::FromBytes(80, 220, 120));

    auto* button = AddUi<Image>(i_Scene, "PlayButton", top, {0.5f, 0.0f}, {0, 60}, {520, 150});
    button->SetSprite(Sprite::RoundedRect(56));
    button->Type = eImageType::Sliced;
    button->SetColor(Color::FromBytes(255, 140, 40));
    button->GetGameObject()->AddComponent<Button>();
    auto* label = AddUi<Text>(i_Scene, "Label", button->GetTransform(), {0.5f, 0.5f}, {0, 0}, {520, 150});
    label->SetText("TAP TO START");
    label->FontSize = 64;
    label->FontStyle = eFontStyle::Bold;
    label->Alignment = eTextAlignment::Center;
    label->OutlineWidth = 4;
    label->OutlineColor = Color::FromBytes(150, 60, 0);
}

} // namespace

// Adds without looking for earlier objects, so a second call on the same scene puts a second set
// beside the first.
void BuildDemoScene(Scene& i_Scene) {
    AddLightsAndSettings(i_Scene);
    AddCamera(i_Scene);
    AddArena(i_Scene);
    AddShapes(i_Scene);
    AddEffects(i_Scene);
    AddCanvas(i_Scene);
}

bool RenderDemoScreenshot(const std::string& i_Path, int i_Width, int i_Height, int i_Frames) {
    Scene scene;
    WindowSettings settings;
    settings.Width = i_Width, settings.Height = i_Height, settings.Headless = true;
    std::string error;
    // On failure this returns null and fills the error text, and the function leaves before
    // anything is built.
    Window* window = Window::TryOpen(scene, settings, &error);
    if (!window) {
        std::fprintf(stderr, "demo: cannot open an off-screen window: %s\n", error.c_str());
        return false;
    }
    BuildDemoScene(scene);
    // Steps at least once, so zero or negative counts still produce a frame to save. Time advances
    // by a fixed amount whatever the real speed: the default 30 frames are half a second, half a
    // turn of the saw.
    for (int i = 0; i < std::max(1, i_Frames); ++i) scene.Step(1.0f / 60.0f);
    return window->SaveScreenshot(i_Path);
}

} // namespace engine
