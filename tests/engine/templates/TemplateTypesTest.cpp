// Engine components from templates: every type's fields arrive, material files and identical descriptions are
// shared, clips and controllers play as written, and bad data names the file and the JSON path.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Synth.h"
#include "engine/render/Render.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {

// Builds game objects from JSON templates and compares what arrives in their components with what
// the JSON says. Two tests load whole prefab files from the fixture folder, another builds one
// text twice to see which assets are shared, and the last feeds in broken components and searches
// the error text. Instantiate is given no scene, yet its objects advance when Step runs m_Scene,
// so that scene has to exist before a prefab is built. The helpers outside the fixture turn field
// checks into one table and exceptions into strings. Values that playing changes, such as
// rotations and door positions, are read only after a known number of frames.
class EngineTemplates : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, not before each one, so the
    // tests share a single registration of the component types.
    static void SetUpTestSuite() { RegisterEngineComponents(); }
    // Runs before each test, so relative names such as "prefabs/EngineRender.json" resolve below
    // the fixtures' assets folder whatever root was set earlier. GEARSAW_TEST_FIXTURES comes from
    // the build and must expand to a string.
    void SetUp() override { Assets::SetRoot(std::string(GEARSAW_TEST_FIXTURES) + "/assets"); }
    // Shared assets a test changed (a recoloured material) are not seen by the next one.
    void TearDown() override { RenderAssets::ClearCache(); }

    // Finds a descendant by its slash-separated path. The ASSERT macros need a void function, so a
    // missing path is recorded with EXPECT and the root is returned instead of null. Callers can
    // then chain GetComponent without a crash, and the failure message already names the path.
    GameObject* Child(GameObject* i_Root, const char* i_Path) {
        Transform* t = i_Root->GetTransform()->Find(i_Path);
        EXPECT_NE(t, nullptr) << i_Path;
        return t ? t->GetGameObject() : i_Root;
    }
    // Advances the scene in equal steps of a sixtieth of a second, independent of real time.
    // Step(15) is therefore 0.25 s and Step(30) is 0.5 s, which the animation checks rely on.
    void Step(int i_Frames) {
        for (int i = 0; i < i_Frames; ++i) m_Scene.Step(1.0f / 60.0f);
    }

    // GoogleTest constructs a new fixture object for each test, so each test starts with its own
    // scene and no objects from another one.
    Scene m_Scene;
};

// One field's value as it arrived and as the template says it (flags, counts and enumerations as numbers).
struct Number {
    // Taking both values as templates lets one table mix bools, ints, unsigned masks, floats and
    // doubles. Converting to double keeps large integers exact: the random seed 4000000000 does
    // not fit a signed 32-bit int but survives here unchanged.
    template <class A, class E>
    Number(const char* i_Field, A i_Actual, E i_Expected)
        : Field(i_Field), Actual(double(i_Actual)), Expected(double(i_Expected)) {}
    // Only a label for the failure message; it is not used to look the field up. The pointer is
    // stored without copying the text, so it must outlive the table, as string literals do.
    const char* Field;
    double Actual, Expected;
};

// Uses EXPECT so that one run reports every wrong field instead of stopping at the first. The
// tolerance absorbs float rounding: 0.8 stored as a float is off by about 1e-8. A wrong flag,
// count or enumeration differs by at least 1 and is still caught.
void ExpectNumbers(std::initializer_list<Number> i_Cases) {
    for (const Number& c : i_Cases) EXPECT_NEAR(c.Actual, c.Expected, 1e-5) << c.Field;
}

// Converts one hex colour channel to the 0 to 1 range. For example 0xD8 is 216, and 216 / 255 is
// about 0.847.
float Byte(int i_Value) { return float(i_Value) / 255.0f; }

// Builds the text in the given scene and returns the error message, so that a case can be checked
// with a string search. The name "test.json" is only a label for text held in memory, and it is
// what messages quote as the file. Exceptions of other types are not caught here and fail the
// test.
std::string ErrorOf(Scene& i_Scene, const std::string& i_Text) {
    try {
        InstantiateJson(i_Scene, i_Text, "test.json");
    } catch (const AssetError& e) {
        return e.what();
    }
    // Reached when the bad text was accepted. The returned words match none of the expected
    // messages, so the case fails and its output shows that no error was raised.
    return "(no error)";
}

} // namespace

// Checks the plain fields first, then meshes, materials and clips, and only then steps the scene.
// Keep that order: stepping plays the animations, which move the blade and the door.
TEST_F(EngineTemplates, RenderAndAudioComponentsReceiveTheirFields) {
    GameObject* arena = Instantiate(TemplateRef{"prefabs/EngineRender.json"});
    // The pointers are fetched together so that one loop can check them for null before anything
    // is read through them.
    auto* cam = Child(arena, "Main Camera")->GetComponent<Camera>();
    auto* sun = Child(arena, "Sun")->GetComponent<Light>();
    auto* car = Child(arena, "Car")->GetComponent<MeshRenderer>();
    auto* blade = Child(arena, "Saw/Blade")->GetComponent<MeshRenderer>();
    auto* sparks = Child(arena, "Sparks")->GetComponent<ParticleSystem>();
    auto* marker = Child(arena, "Marker")->GetComponent<Projector>();
    auto* animation = Child(arena, "Saw")->GetComponent<Animation>();
    auto* animator = Child(arena, "Door")->GetComponent<Animator>();
    auto* engineSound = Child(arena, "Engine")->GetComponent<AudioSource>();
    auto* horn = Child(arena, "Horn")->GetComponent<AudioSource>();
    // The components have different types, so each pointer is cast to const void* to fit one
    // initializer list. ASSERT leaves the test at the first null, because the table below reads
    // through these pointers.
    for (const void* c : {(const void*)cam, (const void*)sun, (const void*)car, (const void*)blade, (const void*)sparks,
                          (const void*)marker, (const void*)animation, (const void*)animator, (const void*)engineSound,
                          (const void*)horn})
        ASSERT_NE(c, nullptr);

    // The whole table is built before the first comparison, so each pointer in it has to be valid
    // already. Layer masks hold one bit per layer: bits 0 and 9 give 1 + 512 = 513 for the camera,
    // and the projector's 512 is bit 9 alone.
    ExpectNumbers({
        {"Camera.FieldOfView", cam->FieldOfView, 42},
        {"Camera.NearClipPlane", cam->NearClipPlane, 0.5},
        {"Camera.FarClipPlane", cam->FarClipPlane, 300},
        {"Camera.OrthographicSize", cam->OrthographicSize, 7},
        {"Camera.Depth", cam->Depth, 1},
        {"Camera.ViewportRect.y", cam->ViewportRect.y, 0.5},
        {"Camera.ViewportRect.height", cam->ViewportRect.height, 0.5},
        {"Camera.BackgroundColor.g", cam->BackgroundColor.g, Byte(0xD8)},
        {"Camera.Orthographic", cam->Orthographic, 1},
        {"Camera.ClearFlags", int(cam->ClearFlags), int(eCameraClearFlags::Depth)},
        {"Camera.CullingMask", cam->CullingMask, (1u << 0) | (1u << 9)},
        {"Light.Color.b", sun->Color.b, Byte(0xDB)},
        {"Light.Intensity", sun->Intensity, 0.8},
        {"Light.ShadowStrength", sun->ShadowStrength, 0.6},
        {"Light.Shadows", int(sun->Shadows), int(eLightShadows::Hard)},
        {"MeshRenderer.CastShadows", car->CastShadows, 0},
        {"MeshRenderer.ReceiveShadows", blade->ReceiveShadows, 0},
        {"ParticleSystem.Duration", sparks->Duration, 1.5},
        {"ParticleSystem.Looping", sparks->Looping, 0},
        {"ParticleSystem.PlayOnAwake", sparks->PlayOnAwake, 0},
        {"ParticleSystem.StartLifetime.Min", sparks->StartLifetime.Min, 0.4},
        {"ParticleSystem.StartLifetime.Max", sparks->StartLifetime.Max, 0.8},
        {"ParticleSystem.StartSpeed.Max", sparks->StartSpeed.Max, 5},
        {"ParticleSystem.StartSize.Min", sparks->StartSize.Min, 0.2},
        {"ParticleSystem.StartSize.Max", sparks->StartSize.Max, 0.2},
        {"ParticleSystem.StartRotation.Max", sparks->StartRotation.Max, 90},
        {"ParticleSystem.StartColor.b", sparks->StartColor.b, 0},
        {"ParticleSystem.RandomStartColor", sparks->RandomStartColor, 1},
        {"ParticleSystem.StartColorMax.g", sparks->StartColorMax.g, Byte(0x45)},
        {"ParticleSystem.GravityModifier", sparks->GravityModifier, 1.5},
        {"ParticleSystem.SimulationSpace", int(sparks->SimulationSpace), int(eSimulationSpace::Local)},
        {"ParticleSystem.SimulationSpeed", sparks->SimulationSpeed, 1.25},
        {"ParticleSystem.UseUnscaledTime", sparks->UseUnscaledTime, 1},
        {"ParticleSystem.MaxParticles", sparks->MaxParticles, 64},
        {"ParticleSystem.RateOverTime", sparks->RateOverTime, 0},
        {"ParticleSystem.Bursts.size", double(sparks->Bursts.size()), 2},
        {"ParticleSystem.Bursts[1].Time", sparks->Bursts[1].Time, 0.5},
        {"ParticleSystem.Bursts[1].Cycles", sparks->Bursts[1].Cycles, 3},
        {"ParticleSystem.Bursts[1].Interval", sparks->Bursts[1].Interval, 0.1},
        {"ParticleSystem.Shape", int(sparks->Shape), int(eParticleShape::Sphere)},
        {"ParticleSystem.ShapeAngle", sparks->ShapeAngle, 30},
        {"ParticleSystem.ShapeRadius", sparks->ShapeRadius, 0.25},
        {"ParticleSystem.ColorOverLifetime[1].Value.a", sparks->ColorOverLifetime.at(1).Value.a, 0},
        {"ParticleSystem.SizeOverLifetime.Max", sparks->SizeOverLifetime.Max, 0.2},
        {"ParticleSystem.RandomSeed", sparks->RandomSeed, 4000000000.0},
        {"ParticleSystem.AutoRandomSeed", sparks->AutoRandomSeed, 0},
        {"Projector.OrthographicSize", marker->OrthographicSize, 1.5},
        {"Projector.AspectRatio", marker->AspectRatio, 2},
        {"Projector.NearClipPlane", marker->NearClipPlane, 0.1},
        {"Projector.FarClipPlane", marker->FarClipPlane, 12},
        {"Projector.IgnoreLayers", marker->IgnoreLayers, 512},
        {"Animation.Speed", animation->Speed, 2},
        {"Animation.PlayAutomatically", animation->PlayAutomatically, 1},
        {"Animation.Clips.size", double(animation->Clips.size()), 2},
        {"Animator.Speed", animator->Speed, 1.5},
        {"Animator.UseUnscaledTime", animator->UseUnscaledTime, 1},
        {"AudioSource.Volume", engineSound->Volume(), 0.4},
        {"AudioSource.Loop", engineSound->Loop(), 1},
        {"AudioSource.Mute", engineSound->Mute(), 1},
        {"AudioSource.PlayOnEnable", engineSound->PlayOnEnable(), 1},
        {"AudioSource.Enabled", horn->Enabled(), 0},
    });

    // Meshes are the procedural ones their descriptions name.
    const Mesh* body = Child(arena, "Car")->GetComponent<MeshFilter>()->SharedMesh.get();
    // Stops here on null because the next lines read through the pointer.
    ASSERT_NE(body, nullptr);
    // The expected count comes from calling the generator with the parameters the prefab should
    // have passed, not from a fixed number. A change to how the generator divides its surface
    // therefore does not break this test, while a lost radius or segment count can.
    EXPECT_EQ(body->VertexCount(), ProceduralMesh::RoundedBox({2, 1, 3}, 0.2f, 2)->VertexCount());
    // The vertex count need not depend on the box's dimensions, so the depth is checked through
    // the bounds. It also shows that rounding the edges keeps the box at its full 3 units.
    EXPECT_NEAR(body->Bounds().Size().z, 3.0f, 1e-4f);
    const Mesh* saw = Child(arena, "Saw/Blade")->GetComponent<MeshFilter>()->SharedMesh.get();
    ASSERT_NE(saw, nullptr);
    // Same method as for the body: a disc built directly with the expected parameters supplies the
    // count.
    EXPECT_EQ(saw->VertexCount(), ProceduralMesh::SawDisc(0.6f, 16, 0.12f, 0.06f)->VertexCount());

    // Materials: the file's values, per-renderer overrides in the block, one material per sub-mesh.
    const Material& paint = *car->GetSharedMaterial();
    EXPECT_EQ(paint.Shader(), "Lit");
    EXPECT_EQ(paint.Name, "CarRed");
    // Together with the next line this shows that the override did not write into the material.
    // The file's red is still there, while green sits in the car renderer's own property block.
    // Since the blade uses the same material, writing to it would have recoloured the blade too.
    EXPECT_TRUE(paint.GetColor("_Color") == Color::FromBytes(0xD8, 0x3A, 0x2E));
    EXPECT_TRUE(car->PropertyBlock().GetColor("_Color") == Color::Green());
    EXPECT_TRUE(car->PropertyBlock().GetColor("_FlickerColor") == Color(1, 1, 0));
    // Must be an ASSERT, since the next two lines index both entries.
    ASSERT_EQ(blade->SharedMaterials().size(), 2u);
    // Compares which object is held, not its values: the blade's first sub-mesh uses the very
    // material the car has.
    EXPECT_EQ(blade->SharedMaterials()[0], car->GetSharedMaterial());
    EXPECT_EQ(blade->SharedMaterials()[1]->Shader(), "Unlit");
    EXPECT_EQ(sparks->Material->Shader(), "Particle");
    // 0xC0 is 192, so the expected alpha is 192 / 255, about 0.753. It shows that a colour's
    // fourth hex pair arrives as alpha.
    EXPECT_NEAR(sparks->Material->GetColor("_Color").a, Byte(0xC0), 1e-5f);
    ASSERT_NE(marker->Material->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(marker->Material->GetTexture("_MainTex")->Width(), 8);

    // Audio: a synthesised clip by name, a WAV file by path.
    EXPECT_EQ(engineSound->Clip(), SynthClips::Find("SawGrind"));
    ASSERT_NE(horn->Clip(), nullptr);
    // The two numbers together fix the length: 2205 frames at 22050 per second are 0.1 s of sound.
    EXPECT_EQ(horn->Clip()->SampleRate(), 22050);
    EXPECT_EQ(horn->Clip()->Frames(), 2205);

    // The spin clip plays at twice its speed: a quarter second in, the blade has turned its first quarter.
    Step(15);
    // Fifteen frames are 0.25 s, and at a Speed of 2 the clip has advanced 0.5 s.
    EXPECT_TRUE(animation->IsPlaying("Spin"));
    // Measures the angle between the two rotations instead of comparing Euler components, since
    // one rotation can be written with different Euler angles. One degree of slack is allowed.
    EXPECT_LT(
        Quaternion::Angle(Child(arena, "Saw/Blade")->GetTransform()->LocalRotation(), Quaternion::Euler(0, -90, 0)),
        1.0f);

    // The door opens on its trigger, runs its clip to the end, and shuts when locked.
    Transform* panel = Child(arena, "Door/Panel")->GetTransform();
    // Fifteen frames have already run, so this also shows that the door stays closed while nothing
    // has triggered it.
    EXPECT_EQ(animator->CurrentState(), "Closed");
    // The state is read again only after a step, which gives the animator a frame in which to take
    // the transition.
    animator->SetTrigger("Open");
    Step(1);
    EXPECT_EQ(animator->CurrentState(), "Open");
    // Thirty frames are 0.5 s, or 0.75 s of clip time at the animator's Speed of 1.5. By then the
    // panel must rest on the clip's last values, raised by 2 and squashed to half its height.
    Step(30);
    EXPECT_NEAR(panel->LocalPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(panel->LocalScale().y, 0.5f, 1e-4f);
    // This transition depends on an integer parameter, where the opening used a trigger, so both
    // kinds of condition are exercised.
    animator->SetInteger("Locked", 1);
    Step(1);
    EXPECT_EQ(animator->CurrentState(), "Closed");
    // The panel is back at 0 in the same frame in which the state changed, so the closing is not
    // blended over several frames.
    EXPECT_NEAR(panel->LocalPosition().y, 0.0f, 1e-4f);
}

// Covers two things at once: the fields as the template sets them, and the rectangles that layout
// computes from them. The second part depends on the screen size chosen first.
TEST_F(EngineTemplates, UiComponentsReceiveTheirFieldsAndLayOut) {
    // Set before the canvas is built. The scaler matches height only (MatchWidthOrHeight is 1)
    // with a reference height of 1920, so the scale is 1920 / 1920 = 1. One canvas unit is then
    // one pixel, and the sizes expected below can be written in pixels.
    Screen::SetSize(1080, 1920);
    GameObject* hud = Instantiate(TemplateRef{"prefabs/EngineUi.json"});
    // Runs a frame before the rectangles and corners are read.
    Step(1);
    auto* canvas = hud->GetComponent<Canvas>();
    auto* scaler = hud->GetComponent<CanvasScaler>();
    GameObject* panel = Child(hud, "Panel");
    auto* panelRect = panel->GetComponent<RectTransform>();
    auto* group = panel->GetComponent<CanvasGroup>();
    auto* panelImage = panel->GetComponent<Image>();
    auto* timer = Child(hud, "Panel/Timer")->GetComponent<Image>();
    auto* timerRect = Child(hud, "Panel/Timer")->GetComponent<RectTransform>();
    auto* title = Child(hud, "Panel/Title")->GetComponent<Text>();
    auto* play = Child(hud, "Panel/Play")->GetComponent<Button>();
    auto* playImage = Child(hud, "Panel/Play")->GetComponent<Image>();
    auto* label = Child(hud, "Panel/Play/Label")->GetComponent<Text>();
    auto* coin = Child(hud, "Panel/Coin")->GetComponent<Image>();
    for (const void* c : {(const void*)canvas, (const void*)scaler, (const void*)panelRect, (const void*)group,
                          (const void*)panelImage, (const void*)timer, (const void*)timerRect, (const void*)title,
                          (const void*)play, (const void*)playImage, (const void*)label, (const void*)coin})
        ASSERT_NE(c, nullptr);
    // GetComponent would return a rectangle even if the object had two, so they are all collected
    // and counted. A second one would mean that the listed RectTransform was added beside the
    // image's own instead of filling it in.
    std::vector<RectTransform*> rects;
    Child(hud, "Panel/Timer")->GetTransform()->GetComponents(rects);
    EXPECT_EQ(rects.size(), 1u) << "a listed rectangle after an image is the image's rectangle";

    // The stretched sizes follow from the offsets: the screen's 1080 by 1920 less 80 and 120 units
    // of margin leaves 1000 by 1800. Origins given by name depend on the fill method, so "Top" on
    // a radial fill has its own constant, while the coin gives its origin as a plain number.
    ExpectNumbers({
        {"Canvas.SortOrder", canvas->SortOrder, 5},
        {"CanvasScaler.MatchWidthOrHeight", scaler->MatchWidthOrHeight, 1},
        {"CanvasScaler.ReferenceResolution.y", scaler->ReferenceResolution.y, 1920},
        {"RectTransform.AnchorMax.x", panelRect->AnchorMax().x, 1},
        {"RectTransform.OffsetMin.y", panelRect->OffsetMin().y, 60},
        {"RectTransform.OffsetMax.x", panelRect->OffsetMax().x, -40},
        {"RectTransform (stretched) width", panelRect->GetRect().width, 1080 - 80},
        {"RectTransform (stretched) height", panelRect->GetRect().height, 1920 - 120},
        {"RectTransform.Pivot.y", timerRect->Pivot().y, 1},
        {"RectTransform.AnchoredPosition.y", timerRect->AnchoredPosition().y, -20},
        {"RectTransform.SizeDelta.x", timerRect->SizeDelta().x, 300},
        {"CanvasGroup.Alpha", group->Alpha(), 0.5},
        {"CanvasGroup.Interactable", group->Interactable(), 0},
        {"CanvasGroup.BlocksRaycasts", group->BlocksRaycasts(), 0},
        {"CanvasGroup.IgnoreParentGroups", group->IgnoreParentGroups(), 1},
        {"Image.Type", int(panelImage->Type), int(eImageType::Sliced)},
        {"Image.Color.b", panelImage->GetColor().b, Byte(0x46)},
        {"Image.Type (filled)", int(timer->Type), int(eImageType::Filled)},
        {"Image.FillMethod", int(timer->FillMethod), int(eFillMethod::Radial360)},
        {"Image.FillOrigin (\"Top\" of a radial fill)", timer->FillOrigin, kFillOriginRadialTop},
        {"Image.FillAmount", timer->FillAmount, 0.25},
        {"Image.FillClockwise", timer->FillClockwise, 0},
        {"Image.RaycastTarget", timer->RaycastTarget, 0},
        {"Image.FillOrigin (number)", coin->FillOrigin, 1},
        {"Image.BorderScale", coin->BorderScale, 2},
        {"Text.FontSize", title->FontSize, 96},
        {"Text.FontStyle", int(title->FontStyle), int(eFontStyle::Bold)},
        {"Text.Alignment", int(title->Alignment), int(eTextAlignment::Center)},
        {"Text.Wrap", title->Wrap, 0},
        {"Text.LineSpacing", title->LineSpacing, 1.2},
        {"Text.OutlineWidth", title->OutlineWidth, 4},
        {"Text.OutlineColor.b", title->OutlineColor.b, Byte(0x30)},
        {"Button.Interactable", play->Interactable(), 0},
        {"Button.Colors.PressedColor.r", play->Colors.PressedColor.r, Byte(0xC8)},
        {"Button.Colors.DisabledColor.a", play->Colors.DisabledColor.a, 0.5},
        {"Button.Colors.FadeDuration", play->Colors.FadeDuration, 0.25},
        {"Button.Colors.NormalColor (absent, kept)", play->Colors.NormalColor.g, 1},
    });
    // The timer hangs 20 units below the panel's top edge.
    Vector3 panelCorners[4], timerCorners[4];
    // In the array of corners, index 1 is the top left and index 2 the top right, so their y is
    // the top edge and the mean of their x is the horizontal centre.
    panelRect->GetWorldCorners(panelCorners);
    timerRect->GetWorldCorners(timerCorners);
    // A pivot y of 1 puts the timer's anchored point on its own top edge, so an anchored y of -20
    // moves that edge 20 down. The distance holds in world units because the canvas scale is 1.
    EXPECT_NEAR(timerCorners[1].y, panelCorners[1].y - 20, 1e-3f);
    // Equal midpoints mean that the timer is centred on the panel, whatever their widths.
    EXPECT_NEAR((timerCorners[1].x + timerCorners[2].x) / 2, (panelCorners[1].x + panelCorners[2].x) / 2, 1e-3f);

    // The colour tags stay in the string as written; GetText does not strip them.
    EXPECT_EQ(title->GetText(), "LEVEL <color=#FFD700>7</color>");
    EXPECT_EQ(label->GetText(), "PLAY");
    // The button names its label as the target, so the reference must resolve to that child's Text
    // and not to the Image on the button itself.
    EXPECT_EQ(play->TargetGraphic.Get(), label);
    ASSERT_NE(panelImage->GetSprite(), nullptr);
    EXPECT_TRUE(panelImage->GetSprite()->HasBorder()) << "a generated rounded rectangle is sliced";
    EXPECT_EQ(playImage->GetMaterial()->Shader(), "UI");
    EXPECT_FLOAT_EQ(playImage->DesaturateAmount(), 1.0f);
    ASSERT_NE(coin->GetSprite(), nullptr);
    // With a border of 4 on each side, the 16 by 16 sprite keeps a middle of 16 - 4 - 4 = 8 units
    // each way.
    EXPECT_TRUE(coin->GetSprite()->Size() == (Vector2{16, 16}));
    EXPECT_TRUE(coin->GetSprite()->Border() == (Vector4{4, 4, 4, 4}));
}

// Material files are one material for everything naming them, however often the template is built; inline ones
// belong to their renderer. Identical mesh and sprite descriptions make one mesh or sprite.
TEST_F(EngineTemplates, NamedMaterialsAndIdenticalDescriptionsAreShared) {
    // Objects that should share are spelled differently on purpose. A leaves out the box size and
    // B gives the default [1, 1, 1]; B also writes the material path with "./"; D leaves out the
    // diameter and E gives 64. Sharing therefore has to compare resolved values and paths, not
    // JSON text. C's inline material repeats the red of CarRed.json, so only being inline sets it
    // apart.
    const char* text = R"({"children": [
        {"name": "A", "components": [{"type": "MeshFilter", "SharedMesh": {"shape": "box"}},
                                     {"type": "MeshRenderer", "SharedMaterial": "materials/CarRed.json"}]},
        {"name": "B", "components": [{"type": "MeshFilter", "SharedMesh": {"shape": "box", "size": [1, 1, 1]}},
                                     {"type": "MeshRenderer", "SharedMaterial": "materials/./CarRed.json"}]},
        {"name": "C", "components": [{"type": "MeshFilter", "SharedMesh": {"shape": "box", "size": [2, 1, 1]}},
                                     {"type": "MeshRenderer", "SharedMaterial": {"_Color": "#D83A2E"}}]},
        {"name": "D", "components": [{"type": "Image", "Sprite": {"generate": "circle"}}]},
        {"name": "E", "components": [{"type": "Image", "Sprite": {"generate": "circle", "diameter": 64}}]}]})";
    // The same text is built twice into one scene, so the checks can compare objects inside one
    // copy as well as across the two.
    GameObject* first = InstantiateJson(m_Scene, text, "shared.json");
    GameObject* second = InstantiateJson(m_Scene, text, "shared.json");
    auto material = [&](GameObject* root, const char* name) {
        return Child(root, name)->GetComponent<MeshRenderer>()->GetSharedMaterial();
    };
    auto mesh = [&](GameObject* root, const char* name) {
        return Child(root, name)->GetComponent<MeshFilter>()->SharedMesh;
    };
    // Needed before the comparisons: if no material had loaded, two nulls would compare equal and
    // the sharing checks would pass for nothing.
    ASSERT_NE(material(first, "A"), nullptr);
    EXPECT_EQ(material(first, "A"), material(first, "B"));
    EXPECT_EQ(material(first, "A"), material(second, "A"));
    // Loading the file directly from code gives the same object, so templates and code draw on one
    // cache.
    EXPECT_EQ(material(first, "A"), RenderAssets::LoadMaterial("materials/CarRed.json"));
    // The two have the same colour, yet an inline description is not merged with the file's
    // material.
    EXPECT_NE(material(first, "C"), material(first, "A"));
    // Building the template again makes a new inline material, so changing it in one copy does not
    // affect the other.
    EXPECT_NE(material(first, "C"), material(second, "C"));
    EXPECT_EQ(mesh(first, "A"), mesh(first, "B"));
    EXPECT_EQ(mesh(first, "A"), mesh(second, "A"));
    // The counterpart of the checks above: a width of 2 instead of 1 must give a separate mesh.
    EXPECT_NE(mesh(first, "A"), mesh(first, "C"));
    // Tests two things in one comparison: D and E spell the circle differently, and they come from
    // different copies of the template.
    EXPECT_EQ(Child(first, "D")->GetComponent<Image>()->GetSprite(),
              Child(second, "E")->GetComponent<Image>()->GetSprite());

    // Recolouring the shared material (a colour theme) reaches the renderer that did not do it.
    material(first, "A")->SetColor("_Color", Color::Blue());
    // Read through the other copy and under the other spelling of the path, which is the furthest
    // a renderer here can be from the one whose material was changed.
    EXPECT_TRUE(material(second, "B")->GetColor("_Color") == Color::Blue());
}

// Puts each faulty component into a small template of its own, so the reported path begins with
// /components/0 and ends at the offending key or list entry.
TEST_F(EngineTemplates, BadDataNamesTheFileAndThePath) {
    struct Case {
        const char* Component; // one component object
        const char* Expected;  // a part of the message
    };
    // Each entry is written as Case{...} so that auto can deduce the list's type; bare braces
    // would not compile. The cases include misspelt keys, values out of range, unknown names,
    // missing or unreadable files and fields that contradict each other. For a broken material
    // file the message must give both places: the template's path to SharedMaterial, then the path
    // inside the material file.
    for (auto c : {
             Case{R"({"type": "Camera", "FieldOfVew": 60})", "test.json: /components/0/FieldOfVew: unknown field"},
             Case{R"({"type": "Light", "Shadows": "Fuzzy"})", "/components/0/Shadows: unknown value \"Fuzzy\""},
             Case{R"({"type": "Text", "Alignment": "Middle"})", "/components/0/Alignment: unknown value \"Middle\""},
             Case{R"({"type": "Camera", "FieldOfView": 0})", "/components/0/FieldOfView: must be from 1 to 179"},
             Case{R"({"type": "Camera", "NearClipPlane": 5, "FarClipPlane": 2})",
                  "/components/0/FarClipPlane: the far clip plane must lie beyond"},
             Case{R"({"type": "MeshFilter", "SharedMesh": {"shape": "blob"}})",
                  "test.json: /components/0/SharedMesh/shape: unknown shape \"blob\""},
             Case{R"({"type": "MeshFilter", "SharedMesh": {"shape": "box", "radius": 1}})",
                  "/components/0/SharedMesh/radius: unknown parameter of a box (expected size)"},
             Case{R"({"type": "MeshFilter", "SharedMesh": {"shape": "sphere", "segments": 100000}})",
                  "/components/0/SharedMesh/segments: must be from 3 to 256"},
             Case{R"({"type": "MeshFilter", "SharedMesh": {"size": [1, 1, 1]}})", "a mesh needs a \"shape\""},
             Case{R"({"type": "MeshRenderer", "SharedMaterial": {"_MainTex": "textures/Nope.png"}})",
                  "test.json: /components/0/SharedMaterial/_MainTex: no texture \"textures/Nope.png\""},
             Case{R"({"type": "MeshRenderer", "SharedMaterial": {"_MainTex": "textures/NotAPng.png"}})",
                  "/components/0/SharedMaterial/_MainTex: cannot read texture"},
             Case{R"({"type": "MeshRenderer", "SharedMaterial": {"shader": "Toon"}})",
                  "/components/0/SharedMaterial/shader: unknown shader \"Toon\""},
             Case{R"({"type": "MeshRenderer", "SharedMaterial": {"_Desaturate": "yes"}})",
                  "/components/0/SharedMaterial/_Desaturate: expected a number"},
             Case{R"({"type": "MeshRenderer", "SharedMaterial": {"Color": "#FFFFFF"}})",
                  "/components/0/SharedMaterial/Color: unknown key"},
             Case{R"({"type": "MeshRenderer", "SharedMaterial": "materials/Nope.json"})",
                  "/components/0/SharedMaterial: no material \"materials/Nope.json\""},
             Case{R"({"type": "MeshRenderer", "SharedMaterial": "materials/Broken.json"})",
                  "test.json: /components/0/SharedMaterial: in material materials/Broken.json: /_Color: expected a "
                  "colour"},
             Case{R"({"type": "MeshRenderer", "SharedMaterial": "../materials/CarRed.json"})",
                  "may not leave the asset root"},
             Case{R"({"type": "MeshRenderer", "SharedMaterial": {}, "SharedMaterials": []})",
                  "/components/0/SharedMaterials: give either SharedMaterial or SharedMaterials"},
             Case{R"({"type": "MeshRenderer", "PropertyBlock": {"Color": "#FFFFFF"}})",
                  "/components/0/PropertyBlock/Color: property names start with '_'"},
             Case{R"({"type": "ParticleSystem", "MaxParticles": 100000000})",
                  "/components/0/MaxParticles: must be from 1 to 100000"},
             Case{R"({"type": "ParticleSystem", "StartSpeed": [5, 2]})", "/components/0/StartSpeed: a range is"},
             Case{R"({"type": "ParticleSystem", "Bursts": [{"Time": 0, "Cuont": 3}]})",
                  "/components/0/Bursts/0/Cuont: unknown field"},
             Case{R"({"type": "Animation", "Clips": ["animations/Spin.json"], "DefaultClip": "Spinn"})",
                  "/components/0/DefaultClip: no clip named \"Spinn\""},
             Case{R"({"type": "Animation", "Clips": [{"Curves": [{"Path": "A", "Keys": []}]}]})",
                  "/components/0/Clips/0/Curves/0: a curve needs a \"Property\""},
             Case{R"({"type": "Animation", "Clips": [{"Curves": [{"Property": "Spin", "Keys": []}]}]})",
                  "/components/0/Clips/0/Curves/0/Property: unknown value \"Spin\""},
             Case{R"({"type": "Animator", "Controller": {"States": [{"Name": "A"}],
                      "Transitions": [{"To": "B", "HasExitTime": true}]}})",
                  "/components/0/Controller/Transitions/0/To: no state named \"B\""},
             Case{R"({"type": "Animator", "Controller": {"States": [{"Name": "A"}], "Transitions": [{"To": "A"}]}})",
                  "/components/0/Controller/Transitions/0: a transition needs Conditions or HasExitTime"},
             Case{R"({"type": "AudioSource", "Clip": "Boing"})",
                  "/components/0/Clip: unknown clip \"Boing\" (expected a .wav file or one of: SawGrind"},
             Case{R"({"type": "AudioSource", "Clip": "audio/Nope.wav"})", "/components/0/Clip: no clip"},
             Case{R"({"type": "AudioSource", "Volume": 2})", "/components/0/Volume: must be from 0 to 1"},
             Case{R"({"type": "Image", "Sprite": {"generate": "star"}})",
                  "/components/0/Sprite/generate: unknown sprite shape \"star\""},
             Case{R"({"type": "Image", "Sprite": {"generate": "circle", "radius": 3}})",
                  "/components/0/Sprite/radius: unknown key of a circle sprite (expected generate diameter)"},
             Case{R"({"type": "Image", "Sprite": "sprites/Nope.png"})", "/components/0/Sprite: no sprite"},
             Case{R"({"type": "Image", "FillMethod": "Horizontal", "FillOrigin": "Top"})",
                  "/components/0/FillOrigin: unknown origin \"Top\" of a Horizontal fill (expected one of: Left, "
                  "Right)"},
             Case{R"({"type": "Image", "FillMethod": "Vertical", "FillOrigin": 3})",
                  "/components/0/FillOrigin: a Vertical fill starts at 0 to 1"},
             Case{R"({"type": "RectTransform", "OffsetMin": [0, 0], "SizeDelta": [10, 10]})",
                  "/components/0/OffsetMin: offsets place the corners themselves"},
             Case{R"({"type": "RectTransform", "AnchorMin": [1, 0], "AnchorMax": [0, 1]})",
                  "/components/0/AnchorMax: AnchorMax must not lie left of or below AnchorMin"},
             Case{R"({"type": "Button", "TargetGraphic": "Label"})",
                  "/components/0/TargetGraphic: no object \"Label\" below"},
             Case{R"({"type": "Button", "Colors": {"NormalColour": "#FFFFFF"}})",
                  "/components/0/Colors/NormalColour: unknown field"},
             Case{R"({"type": "CanvasScaler", "ScaleMode": "Stretch"})", "unknown value \"Stretch\""},
         }) {
        // Wraps the component as the only entry of the object's list and closes the array and the
        // object again. That is why its index in the expected paths is 0.
        const std::string text = std::string(R"({"name": "Thing", "components": [)") + c.Component + "]}";
        // The cases share one scene, so anything a failed build left behind would still be there
        // for the count at the end.
        const std::string message = ErrorOf(m_Scene, text);
        // Searches for a part of the message, so an expectation can leave out the file name or a
        // long list of allowed values. EXPECT lets the remaining cases run, and the printed
        // component tells which one failed.
        EXPECT_NE(message.find(c.Expected), std::string::npos) << c.Component << "\n  gave: " << message;
    }
    // The count is taken after a frame, so work the scene leaves for its step is done by then.
    Step(1);
    // The fixture's scene started empty and no case should build, so zero is the only correct
    // count. A bad template that was accepted would show up here as well, through its leftover
    // root object.
    EXPECT_EQ(m_Scene.RootCount(), 0) << "failed templates leave nothing behind";
}
