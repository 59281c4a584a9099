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

namespace {
/// A behaviour the game adds to a piece (as the debris timer is).
class PieceMarker : public Behaviour {};
} // namespace

// Pieces belong to the slicer: one the game has switched off is built again for a later cut, as a new object in all
// that others can see (new ids, old handles empty, the new cut's mesh, shape, mass and place), and one still on is
// left alone.
TEST_F(SlicerTest, APieceSwitchedOffIsBuiltAgainForTheNextCutAsANewOne) {
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    GameObject* first = MakeCrate({0, 2, 0});
    SliceResult a;
    first->AddComponent<TestSliceable>()->Slice(SlicePlane::Through({0.25f, 2, 0}, {1, 0, 0}), 0,
                                                [&](const SliceResult& r) { a = r; });
    for (int i = 0; i < 30; ++i) scene.Step(1.0f / 60.0f);
    ASSERT_TRUE(a.Sliced);
    GameObject* kept = a.Positive.Get();
    GameObject* stillOn = a.Negative.Get();
    kept->AddComponent<PieceMarker>();
    kept->GetComponent<Rigidbody>()->SetDrag(3.0f); // its last life's settings must not carry over
    const Ref<GameObject> oldHandle(kept);
    const int oldId = kept->GetInstanceID();
    kept->SetActive(false);

    GameObject* second = MakeCrate({8, 2, 0});
    second->SetName("Barrel");
    second->GetComponent<Rigidbody>()->SetMass(8.0f);
    const int before = second->GetComponent<Rigidbody>()->GetInstanceID();
    SliceResult b;
    second->AddComponent<TestSliceable>()->Slice(SlicePlane::Through({8, 2, 0}, {0, 1, 0}), 0,
                                                 [&](const SliceResult& r) { b = r; });
    scene.Step(1.0f / 60.0f);
    ASSERT_TRUE(b.Sliced);
    GameObject* upper = b.Positive.Get();
    GameObject* lower = b.Negative.Get();
    EXPECT_EQ(upper, kept) << "the piece switched off is built again";
    EXPECT_NE(lower, stillOn) << "a piece still on is left alone";
    EXPECT_EQ(oldHandle.Get(), nullptr) << "handles to its last life read empty";
    EXPECT_GT(upper->GetInstanceID(), before);
    EXPECT_NE(upper->GetInstanceID(), oldId);
    EXPECT_LT(upper->GetComponent<Rigidbody>()->GetInstanceID(), lower->GetInstanceID()) << "ids in build order";
    EXPECT_EQ(upper->Name(), "Barrel (positive)");
    EXPECT_TRUE(upper->ActiveSelf());
    ASSERT_NE(upper->GetComponent<PieceMarker>(), nullptr);
    EXPECT_FALSE(upper->GetComponent<PieceMarker>()->Enabled()) << "the game's behaviour waits to be switched on";
    EXPECT_EQ(upper->GetComponent<Rigidbody>()->Drag(), 0.0f);
    // The barrel's mass shared by volume: the upper half carries the band as well.
    const float upperMass = upper->GetComponent<Rigidbody>()->Mass(),
                lowerMass = lower->GetComponent<Rigidbody>()->Mass();
    EXPECT_NEAR(upperMass + lowerMass, 8.0f, 1e-3f);
    EXPECT_GT(upperMass, lowerMass);
    const auto& mesh = *upper->GetComponent<MeshFilter>()->SharedMesh;
    EXPECT_EQ(int(mesh.Vertices().size() + lower->GetComponent<MeshFilter>()->SharedMesh->Vertices().size()),
              b.VertexCount);
    EXPECT_EQ(upper->GetComponent<MeshCollider>()->Vertices().size(), mesh.Vertices().size());

    // The halves of the barrel stack where it stood, as new pieces would: both origins sit at the cut, the lower
    // half's mesh below it on the ground, the upper half's above it on the lower half.
    for (int i = 0; i < 150; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_NEAR(lower->GetTransform()->Position().y, 0.5f, 0.1f);
    EXPECT_NEAR(upper->GetTransform()->Position().y, lower->GetTransform()->Position().y, 0.1f);
    EXPECT_NEAR(upper->GetTransform()->Position().x, 8.0f, 0.3f);
}

// A piece taken back for a bigger cut than it held (a crate's piece reused for a sphere's) holds that cut whole: the
// same mesh and shape a new piece gets from the same cut. Planned for the sphere beforehand, a piece made for the
// crate already has the room for it.
TEST_F(SlicerTest, AReusedPieceGivenABiggerCutIsWholeAndAPlannedPieceHasTheRoom) {
    const auto plane = SlicePlane::Through({0.1f, 0, 0}, Vector3(1, 0.3f, 0.2f));
    const auto cut = [&](GameObject* i_Object, const SlicePlane& i_Plane) {
        SliceResult r;
        i_Object->AddComponent<TestSliceable>()->Slice(i_Plane, 0, [&](const SliceResult& i_R) { r = i_R; });
        scene.Step(1.0f / 60.0f);
        return r;
    };
    const auto makeSphere = [&](const std::shared_ptr<Mesh>& i_Mesh) {
        GameObject* sphere = scene.CreateInactiveGameObject("Ball");
        sphere->AddComponent<MeshFilter>(i_Mesh);
        sphere->AddComponent<MeshRenderer>();
        sphere->AddComponent<Rigidbody>();
        sphere->SetActive(true);
        return sphere;
    };
    // The second sphere is finer than the first, so neither the room nor the pieces hold its cut beforehand.
    const struct {
        bool planned;
        int segments, rings;
    } passes[] = {{false, 16, 10}, {true, 32, 20}};
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.planned ? "planned" : "not planned");
        const auto sphereMesh = ProceduralMesh::Sphere(0.6f, pass.segments, pass.rings);
        GameObject* crate = scene.CreateGameObject("Box");
        crate->AddComponent<MeshFilter>(ProceduralMesh::Box({1, 1, 1}));
        crate->AddComponent<MeshRenderer>();
        crate->AddComponent<Rigidbody>();
        if (pass.planned) scene.Module<Slicer>().PlanFor(makeSphere(sphereMesh));
        const SliceResult small = cut(crate, SlicePlane::Through({0, 0, 0}, {1, 0, 0}));
        ASSERT_TRUE(small.Sliced);
        GameObject* piece = small.Positive.Get();

        // The sphere cut into new pieces, for what the reused piece must hold.
        // (Every piece but the crate's stays on, so this one is new.)
        const SliceResult fresh = cut(makeSphere(sphereMesh), plane);
        ASSERT_TRUE(fresh.Sliced);
        ASSERT_NE(fresh.Positive.Get(), piece);
        const Mesh& want = *fresh.Positive.Get()->GetComponent<MeshFilter>()->SharedMesh;
        if (pass.planned) {
            const Mesh& held = *piece->GetComponent<MeshFilter>()->SharedMesh;
            EXPECT_GE(held.Vertices().capacity(), want.Vertices().size());
            EXPECT_GE(held.Triangles(0).capacity(), want.Triangles(0).size());
            EXPECT_GE(held.Triangles(1).capacity(), want.Triangles(1).size());
            EXPECT_GE(piece->GetComponent<MeshCollider>()->Vertices().capacity(), want.Vertices().size());
        }
        small.Positive.Get()->SetActive(false);
        small.Negative.Get()->SetActive(false);

        const SliceResult again = cut(makeSphere(sphereMesh), plane);
        ASSERT_TRUE(again.Sliced);
        ASSERT_EQ(again.Positive.Get(), piece) << "the crate's piece is built again";
        const Mesh& mesh = *piece->GetComponent<MeshFilter>()->SharedMesh;
        EXPECT_GT(mesh.Vertices().size(), 8 * 24u) << "a cut many times the crate's";
        EXPECT_TRUE(mesh.Vertices() == want.Vertices());
        EXPECT_TRUE(mesh.Normals() == want.Normals());
        EXPECT_TRUE(mesh.UVs() == want.UVs());
        ASSERT_EQ(mesh.SubMeshCount(), want.SubMeshCount());
        for (int s = 0; s < mesh.SubMeshCount(); ++s) EXPECT_TRUE(mesh.Triangles(s) == want.Triangles(s)) << s;
        EXPECT_TRUE(IsClosedMesh(mesh));
        EXPECT_TRUE(piece->GetComponent<MeshCollider>()->Vertices() == want.Vertices());
    }
}

// A request lists every collider of the object and below it; the list's memory goes on to the next request once
// the request has gone.
TEST_F(SlicerTest, ARequestListsTheCollidersInMemoryHandedOnFromTheLastRequest) {
    GameObject* crate = MakeCrate({0, 0, 0});
    crate->Child(0)->AddComponent<BoxCollider>()->SetEnabled(false);
    const void* room = nullptr;
    {
        const SliceComponentManager first(crate, SlicePlane{});
        ASSERT_EQ(first.Colliders.size(), 2u) << "the crate's and its band's, switched off too";
        EXPECT_EQ(first.Colliders[0].Get(), crate->GetComponent<BoxCollider>());
        room = first.Colliders.data();
    }
    const SliceComponentManager second(crate, SlicePlane{});
    EXPECT_EQ(static_cast<const void*>(second.Colliders.data()), room);
    EXPECT_EQ(second.Colliders.size(), 2u);
}
