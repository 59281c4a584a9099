// Image geometry: radial and linear fills cover the share of the rectangle their amount says, starting at their
// origin; sliced sprites keep their borders at a fixed size; what a canvas frame hands the GPU and how the canvas's
// kept list of what it draws follows the hierarchy; PNG sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stb_image_write.h>
#include <string>

#include "UiFixture.h"
#include "engine/ScratchFolder.h"
#include "engine/render/Material.h"
#include "engine/ui/detail/CanvasRenderer.h"

using namespace engine;

namespace {
struct FilledImage : ::testing::Test {
    uitest::UiScene Ui{1000, 1000};
    Image* Target = nullptr;
    UiMeshBuilder Mesh;
    void SetUp() override {
        RectTransform* rt = Ui.AddRect("Fill", Ui.Root(), {0.5f, 0.5f}, {0, 0}, {100, 100});
        Target = rt->GetGameObject()->AddComponent<Image>();
        Target->Type = eImageType::Filled;
    }
    void Build() {
        Mesh.Clear();
        Target->PopulateMesh(Mesh); // local space: the rectangle spans -50..50
    }
    Vector2 Centroid() const {
        Vector2 sum;
        for (const UiVertex& v : Mesh.Vertices) sum += Vector2{v.Position.x, v.Position.y};
        return Mesh.Vertices.empty() ? sum : sum / float(Mesh.Vertices.size());
    }
};
} // namespace

TEST_F(FilledImage, RadialFillCoversItsShareOfTheRectangle) {
    Target->FillMethod = eFillMethod::Radial360;
    Target->FillOrigin = kFillOriginRadialTop;
    Target->FillClockwise = true;
    struct Case {
        float Amount, Area;
    };
    for (Case c : {Case{0, 0}, {0.125f, 1250}, {0.25f, 2500}, {0.5f, 5000}, {0.75f, 7500}, {1, 10000}}) {
        Target->FillAmount = c.Amount;
        Build();
        EXPECT_NEAR(Mesh.CoveredArea(), c.Area, 0.5f) << "amount " << c.Amount;
        if (c.Amount == 0) {
            EXPECT_TRUE(Mesh.Indices.empty());
        }
    }
    // A quarter from the top, clockwise, is the top-right quarter; counter-clockwise the top-left one.
    Target->FillAmount = 0.25f;
    Build();
    EXPECT_GT(Centroid().x, 0);
    EXPECT_GT(Centroid().y, 0);
    Target->FillClockwise = false;
    Build();
    EXPECT_LT(Centroid().x, 0);
    EXPECT_GT(Centroid().y, 0);
    // From the bottom, clockwise, a quarter is the bottom-left one.
    Target->FillOrigin = kFillOriginRadialBottom;
    Target->FillClockwise = true;
    Build();
    EXPECT_LT(Centroid().x, 0);
    EXPECT_LT(Centroid().y, 0);
    // Out-of-range amounts are clamped.
    Target->FillAmount = 3;
    Build();
    EXPECT_NEAR(Mesh.CoveredArea(), 10000, 0.5f);
}

TEST_F(FilledImage, HorizontalFillGrowsFromItsOrigin) {
    Target->FillMethod = eFillMethod::Horizontal;
    Target->FillAmount = 0.3f;
    Build();
    EXPECT_NEAR(Mesh.CoveredArea(), 3000, 0.5f);
    float maxX = -1e9f;
    for (const UiVertex& v : Mesh.Vertices) maxX = std::max(maxX, v.Position.x);
    EXPECT_NEAR(maxX, -20, 1e-3f);
    Target->FillOrigin = kFillOriginRight;
    Build();
    float minX = 1e9f;
    for (const UiVertex& v : Mesh.Vertices) minX = std::min(minX, v.Position.x);
    EXPECT_NEAR(minX, 20, 1e-3f);
}

TEST_F(FilledImage, SlicedSpritesKeepTheirBordersAndShrinkThemWhenTooSmall) {
    auto sprite = Sprite::RoundedRect(20); // borders of 21 pixels all round
    ASSERT_NE(sprite, nullptr);
    const float b = sprite->Border().x;
    Target->SetSprite(sprite);
    Target->Type = eImageType::Sliced;
    struct Case {
        Vector2 Size;
        float Left; // where the left border ends, from the rectangle's left edge
        size_t Quads;
    };
    for (Case c : {Case{{300, 100}, b, 9}, {{30, 100}, 15, 6}}) {
        Target->GetRectTransform()->SetSizeDelta(c.Size);
        Build();
        EXPECT_EQ(Mesh.Vertices.size(), c.Quads * 4) << c.Size.x;
        EXPECT_NEAR(Mesh.CoveredArea(), c.Size.x * c.Size.y, 0.5f) << c.Size.x;
        bool found = false;
        for (const UiVertex& v : Mesh.Vertices)
            found = found || std::fabs(v.Position.x - (-c.Size.x / 2 + c.Left)) < 1e-3f;
        EXPECT_TRUE(found) << c.Size.x;
    }
}

// What the canvas hands the GPU: graphics in hierarchy order, colours times the button tint and the product of
// nested canvas-group alphas, and the material's desaturation.
TEST(CanvasFrame, GroupsMultiplyAlphaAndGraphicsKeepHierarchyOrder) {
    uitest::UiScene ui(1000, 1000);
    RectTransform* outer = ui.AddRect("Outer", ui.Root(), {0.5f, 0.5f}, {0, 0}, {400, 400});
    outer->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* back = outer->GetGameObject()->AddComponent<Image>();
    back->SetColor({1, 0, 0, 1});
    RectTransform* inner = ui.AddRect("Inner", outer->GetTransform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    inner->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* front = inner->GetGameObject()->AddComponent<Image>();
    front->SetTint({0.5f, 0.5f, 0.5f, 1});
    auto grey = std::make_shared<Material>("UI");
    grey->SetFloat("_Desaturate", 1.0f);
    front->SetMaterial(grey);
    RectTransform* hidden = ui.AddRect("Hidden", ui.Root(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    hidden->GetGameObject()->AddComponent<Image>();
    hidden->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.0f); // fully transparent: nothing to draw

    UiMeshBuilder frame;
    std::vector<CanvasRenderer::Projection> projections;
    ui.SceneObject.Module<CanvasRenderer>().BuildFrame(frame, projections);
    ASSERT_EQ(projections.size(), 1u);
    ASSERT_EQ(frame.Vertices.size(), 8u); // the two visible quads, the outer one first
    const Color backColor = UiMeshBuilder::Unpack(frame.Vertices[0].Color);
    const Color frontColor = UiMeshBuilder::Unpack(frame.Vertices[4].Color);
    EXPECT_NEAR(backColor.a, 0.5f, 0.01f);
    EXPECT_NEAR(backColor.r, 1.0f, 0.01f);
    EXPECT_NEAR(frontColor.a, 0.25f, 0.01f);
    EXPECT_NEAR(frontColor.r, 0.5f, 0.01f);
    EXPECT_EQ(frame.Vertices[0].Params.z, 0.0f);
    EXPECT_EQ(frame.Vertices[4].Params.z, 1.0f);
    // Screen pixels: the outer quad spans 300..700 on a 1000-pixel screen.
    EXPECT_NEAR(frame.Vertices[0].Position.x, 300, 1e-3f);
}

TEST(SpriteFiles, PngsLoadWithTheBottomRowFirst) {
    const test::ScratchFolder folder;
    const std::string path = folder.File("sprite_test.png");
    // Two by two: red top left, the rest white (files store the top row first).
    const uint8_t px[16] = {255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 4, px, 8));
    auto sprite = Sprite::LoadPng(path, {1, 0, 0, 0});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Size(), Vector2(2, 2));
    EXPECT_EQ(sprite->Border().x, 1.0f);
    const std::vector<uint8_t>& p = sprite->GetTexture()->Pixels();
    EXPECT_EQ(p[8], 255); // row 1 (the top), column 0: red
    EXPECT_EQ(p[9], 0);
    EXPECT_EQ(p[1], 255); // row 0 (the bottom): white
    EXPECT_EQ(Sprite::LoadPng(folder.File("missing.png")), nullptr);
}

// The canvas keeps which objects, graphics and groups it draws until the hierarchy changes: every kind of change
// reaches the next list, a frame without one looks nothing up again, and a group's alpha is read each time.
TEST(CanvasFrame, TheKeptDrawingListFollowsEveryChangeOfTheHierarchy) {
    uitest::UiScene ui(1000, 1000);
    const CanvasRenderer& renderer = ui.SceneObject.Module<CanvasRenderer>();
    GameObject* a = ui.AddRect("A", ui.Root(), {0.5f, 0.5f}, {0, 0}, {10, 10})->GetGameObject();
    GameObject* b = ui.AddRect("B", ui.Root(), {0.5f, 0.5f}, {0, 0}, {10, 10})->GetGameObject();
    a->AddComponent<Image>();
    b->AddComponent<Image>();
    auto* group = b->AddComponent<CanvasGroup>();
    const auto drawn = [&] {
        std::vector<CanvasRenderer::DrawItem> items;
        renderer.CollectGraphics(ui.CanvasComponent, items);
        std::string names;
        for (const auto& item : items) names += item.Target->GetGameObject()->Name() + (item.Alpha < 1 ? "~ " : " ");
        return names;
    };
    ASSERT_EQ(drawn(), "A B ");
    const uint64_t built = renderer.WalksBuilt();
    EXPECT_EQ(drawn(), "A B ");
    EXPECT_EQ(renderer.WalksBuilt(), built) << "nothing changed: nothing looked up again";
    group->SetAlpha(0.5f);
    EXPECT_EQ(drawn(), "A B~ ") << "a group's alpha without a walk";
    EXPECT_EQ(renderer.WalksBuilt(), built);

    GameObject* c = nullptr;
    const struct {
        const char* Change;
        std::function<void()> Do;
        const char* Expected;
    } changes[] = {
        {"a child with a graphic",
         [&] {
             (c = ui.AddRect("C", a->GetTransform(), {}, {}, {1, 1})->GetGameObject())->AddComponent<Image>();
         },
         "A C B~ "},
        {"siblings reordered", [&] { b->GetTransform()->SetAsFirstSibling(); }, "B~ A C "},
        {"moved under the group", [&] { a->GetTransform()->SetParent(b->GetTransform(), false); }, "B~ A~ C~ "},
        {"deactivated", [&] { c->SetActive(false); }, "B~ A~ "},
        {"a graphic destroyed", [&] { DestroyImmediate(b->GetComponent<Image>()); }, "A~ "},
        {"the group destroyed", [&] { DestroyImmediate(group); }, "A "},
        {"activated again", [&] { c->SetActive(true); }, "A C "},
        {"an object destroyed", [&] { DestroyImmediate(a); }, ""},
    };
    for (const auto& change : changes) {
        change.Do();
        EXPECT_EQ(drawn(), change.Expected) << change.Change;
    }
}
