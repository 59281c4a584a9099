// Objects drawn together (MeshBatch) look exactly as when each draws on its own, follow their pieces' moves and
// colours every frame, and build their buffer again only when the set of pieces changes.
#include <gtest/gtest.h>

#include "OffscreenWindow.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {

// A small car: a red body with a shared-mesh wheel on each side (one of them mirrored), a grey floor, a slanted
// sun with shadows, so every piece both casts and receives.
struct Car {
    Scene scene;
    Window* window = nullptr;
    GameObject* root = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* wheel = nullptr;
    test::Frame frame;

    explicit Car(bool i_Batched) {
        window = test::OpenOffscreen(scene, 160, 120);
        if (!window) return;
        GameObject* cam = scene.CreateGameObject("Camera");
        cam->GetTransform()->SetPosition({0, 6, -6});
        cam->GetTransform()->LookAt({0, 0.5f, 0});
        cam->AddComponent<Camera>()->BackgroundColor = Color(0, 0, 1);
        GameObject* light = scene.CreateGameObject("Sun");
        light->GetTransform()->SetEulerAngles({60, 90, 0});
        light->AddComponent<Light>()->Shadows = eLightShadows::Hard;
        scene.Module<SceneRenderer>().Settings.Fog = false;

        auto grey = std::make_shared<Material>("Lit");
        grey->SetColor("_Color", Color(0.5f, 0.5f, 0.5f));
        GameObject* floor = scene.CreateGameObject("Floor");
        floor->AddComponent<MeshFilter>(ProceduralMesh::Plane(40, 40));
        floor->AddComponent<MeshRenderer>(grey);

        root = scene.CreateGameObject("Car");
        if (i_Batched) root->AddComponent<MeshBatch>();
        auto red = std::make_shared<Material>("Lit");
        red->SetColor("_Color", Color(1, 0, 0));
        GameObject* b = scene.CreateGameObject("Body", root->GetTransform());
        b->GetTransform()->SetLocalPosition({0, 1, 0});
        b->AddComponent<MeshFilter>(ProceduralMesh::Box({2, 1, 3}));
        body = b->AddComponent<MeshRenderer>(red);
        const std::shared_ptr<Mesh> wheelMesh = ProceduralMesh::Cylinder(0.5f, 0.4f);
        for (float side : {-1.0f, 1.0f}) {
            GameObject* w = scene.CreateGameObject("Wheel", b->GetTransform());
            w->GetTransform()->SetLocalPosition({1.2f * side, -0.3f, 0.8f});
            w->GetTransform()->SetLocalEulerAngles({0, 0, 90});
            w->GetTransform()->SetLocalScale({side, 1, 1});
            w->AddComponent<MeshFilter>(wheelMesh);
            wheel = w->AddComponent<MeshRenderer>(grey);
        }
    }
    SceneRenderer& Renderer() { return scene.Module<SceneRenderer>(); }
    void Draw() {
        scene.Step(1.0f / 60.0f);
        ASSERT_TRUE(frame.Read(*window));
    }
};

} // namespace

TEST(MeshBatchTest, ACarDrawnTogetherLooksAsItsPiecesDrawnAlone) {
    Car alone(false), together(true);
    ASSERT_TRUE(alone.window && together.window);
    alone.Draw();
    together.Draw();
    ASSERT_EQ(alone.frame.Rgba.size(), together.frame.Rgba.size());
    EXPECT_EQ(alone.frame.Rgba, together.frame.Rgba);
    EXPECT_LT(together.Renderer().DrawCalls(), alone.Renderer().DrawCalls());

    // A property block (colour, emission, desaturation), a wheel out of the shadows, a move and a turn show in the
    // next frame, from the same buffer.
    for (Car* car : {&alone, &together}) {
        MaterialPropertyBlock block;
        block.SetColor("_Color", Color(0, 1, 0));
        block.SetColor("_EmissionColor", Color(0.1f, 0, 0.2f));
        block.SetFloat("_Desaturate", 0.5f);
        car->body->SetPropertyBlock(block);
        car->wheel->ReceiveShadows = false;
        car->root->GetTransform()->SetPosition({0.7f, 0, 0.4f});
        car->root->GetTransform()->SetEulerAngles({0, 35, 0});
        car->Draw();
    }
    EXPECT_EQ(alone.frame.Rgba, together.frame.Rgba);
    EXPECT_EQ(together.Renderer().MergedBuilds(), 1) << "the pieces stayed the same";
}

TEST(MeshBatchTest, TheBufferIsBuiltAgainWhenAPieceGoesOrItsMeshChanges) {
    Car alone(false), together(true);
    ASSERT_TRUE(alone.window && together.window);
    // The body gets a mesh of its own up front, so rewriting it later changes its data only.
    for (Car* car : {&alone, &together}) car->body->GetComponent<MeshFilter>()->GetMesh();
    together.Draw();
    const int builds = together.Renderer().MergedBuilds();
    struct Change {
        const char* What;
        void (*Apply)(Car&);
    };
    const Change changes[] = {
        {"a wheel hidden", [](Car& c) { c.wheel->GetGameObject()->SetActive(false); }},
        {"the body's mesh rewritten",
         [](Car& c) {
             Mesh* mesh = c.body->GetComponent<MeshFilter>()->GetMesh();
             std::vector<Vector3> v = mesh->Vertices();
             for (Vector3& p : v) p.y *= 2.0f;
             mesh->SetVertices(v);
         }},
        {"the body casts no shadow", [](Car& c) { c.body->CastShadows = false; }},
    };
    int expected = builds;
    for (const Change& change : changes) {
        change.Apply(alone);
        change.Apply(together);
        alone.Draw();
        together.Draw();
        EXPECT_EQ(together.Renderer().MergedBuilds(), ++expected) << change.What;
        EXPECT_EQ(alone.frame.Rgba, together.frame.Rgba) << change.What;
    }
}
