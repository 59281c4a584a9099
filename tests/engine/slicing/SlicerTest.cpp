// Cutting scene objects: the cut waits for the end of the frame while the object is marked, and leaves two bodies
// with meshes and colliders in place of the original.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/slicing/Slicer.h"

using namespace engine;

namespace {

class TestSliceable : public Sliceable {
public:
    SliceRequest PrepareData(const SlicePlane& i_Plane) override {
        SliceRequest r;
        r.Plane = i_Plane;
        r.Components = SliceComponentManager(GetGameObject(), i_Plane);
        return r;
    }
    void OnSliceFinished(const SliceResult& i_Result) override { Finished.push_back(i_Result); }
    bool Slice(const SlicePlane& i_Plane, int i_SliceId, SliceCallback i_CallBack) override {
        (void)i_SliceId;
        return SliceObject(i_Plane, std::move(i_CallBack));
    }
    std::vector<SliceResult> Finished;
};

struct SlicerTest : ::testing::Test {
    Scene scene;
    GameObject* MakeCrate(Vector3 i_Position) {
        GameObject* g = scene.CreateInactiveGameObject("Crate");
        g->GetTransform()->SetPosition(i_Position);
        g->AddComponent<MeshFilter>(ProceduralMesh::Box({1, 1, 1}));
        g->AddComponent<MeshRenderer>();
        g->AddComponent<BoxCollider>();
        g->AddComponent<Rigidbody>()->SetMass(4.0f);
        // A decoration below, cut with it into the same pieces.
        GameObject* band = scene.CreateGameObject("Band", g->GetTransform());
        band->GetTransform()->SetLocalPosition({0, 0.5f, 0});
        band->AddComponent<MeshFilter>(ProceduralMesh::Box({1.1f, 0.2f, 1.1f}));
        band->AddComponent<MeshRenderer>();
        g->SetActive(true);
        return g;
    }
};

} // namespace

TEST_F(SlicerTest, CutWaitsForTheFrameEndWhileTheObjectIsMarked) {
    GameObject* crate = MakeCrate({0, 3, 0});
    auto* target = crate->AddComponent<TestSliceable>();
    int calls = 0;
    SliceResult seen;
    ASSERT_TRUE(target->Slice(SlicePlane::Through({0, 3, 0}, {1, 0, 0}), 0, [&](const SliceResult& r) {
        ++calls;
        seen = r;
    }));
    EXPECT_TRUE(target->IsSlicePending());
    EXPECT_FALSE(target->Slice(SlicePlane::Through({0, 3, 0}, {0, 0, 1}), 0, nullptr)) << "second cut while pending";
    EXPECT_EQ(calls, 0);

    scene.Step(1.0f / 60.0f);
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(target->Finished.size(), 1u);
    EXPECT_FALSE(target->IsSlicePending());
    ASSERT_TRUE(seen.Sliced);
    EXPECT_FALSE(crate->ActiveSelf());
    for (GameObject* piece : {seen.Positive.Get(), seen.Negative.Get()}) {
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->ActiveInHierarchy());
        ASSERT_NE(piece->GetComponent<MeshCollider>(), nullptr);
        auto* body = piece->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->Mass(), 2.0f, 1e-3f) << "the mass is shared by volume";
        // Box and band both cut: two source sub-meshes and their two caps.
        EXPECT_EQ(piece->GetComponent<MeshFilter>()->SharedMesh->SubMeshCount(), 4);
        EXPECT_TRUE(IsClosedMesh(*piece->GetComponent<MeshFilter>()->SharedMesh));
    }
}

TEST_F(SlicerTest, PiecesFallAndLandOnTheGround) {
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    GameObject* crate = MakeCrate({0, 2, 0});
    auto* target = crate->AddComponent<TestSliceable>();
    SliceResult seen;
    target->Slice(SlicePlane::Through({0, 2, 0}, {0, 1, 0}), 0, [&](const SliceResult& r) { seen = r; });
    for (int i = 0; i < 150; ++i) scene.Step(1.0f / 60.0f);
    ASSERT_TRUE(seen.Sliced);
    // The lower half rests on the ground (its mesh spans -0.5..0 about the piece's origin), the upper one on it.
    const float low = seen.Negative->GetTransform()->Position().y;
    const float high = seen.Positive->GetTransform()->Position().y;
    EXPECT_NEAR(low, 0.5f, 0.1f);
    EXPECT_GT(high, low);
    EXPECT_LT(high, 1.2f);
}

TEST_F(SlicerTest, APlaneBesideTheObjectLeavesItWhole) {
    GameObject* crate = MakeCrate({0, 0, 0});
    auto* target = crate->AddComponent<TestSliceable>();
    SliceResult seen;
    seen.Sliced = true;
    target->Slice(SlicePlane::Through({5, 0, 0}, {1, 0, 0}), 0, [&](const SliceResult& r) { seen = r; });
    scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(seen.Sliced);
    EXPECT_TRUE(crate->ActiveSelf());
    EXPECT_FALSE(target->IsSlicePending());
}
