// Cutting meshes by a plane: both pieces are closed and their volumes add up to the whole.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/slicing/MeshSlicer.h"

using namespace engine;

namespace {

struct Shape {
    const char* Name;
    std::shared_ptr<engine::Mesh> Geometry;
    // The tests hold measured volumes to this within small tolerances, so it must describe the
    // faceted mesh and not the ideal solid.
    float Volume; // exact, for the shape as built (a cylinder's is its prism's)
};

std::vector<Shape> Shapes() {
    const int segments = 16;
    const float r = 0.5f, h = 1.2f;
    // The base is 16 triangles around the axis, each 0.5 * r * r * sin(2 PI / 16). That gives
    // about 0.765 * 1.2 = 0.918, where a true cylinder of this size has about 0.942, far outside
    // the 1e-4 tolerance.
    const float prism = 0.5f * float(segments) * r * r * std::sin(2.0f * Mathf::PI / float(segments)) * h;
    return {{"box", ProceduralMesh::Box({1.0f, 2.0f, 3.0f}), 6.0f},
            {"cylinder", ProceduralMesh::Cylinder(r, h, segments), prism}};
}

} // namespace

TEST(MeshSlicer, WholeShapesAreClosedWithTheirVolume) {
    for (const Shape& s : Shapes()) {
        EXPECT_TRUE(IsClosedMesh(*s.Geometry)) << s.Name;
        EXPECT_NEAR(MeshVolume(*s.Geometry), s.Volume, 1e-4f) << s.Name;
    }
}

TEST(MeshSlicer, PiecesAreClosedAndTheirVolumesAddUp) {
    struct Plane {
        Vector3 Normal;
        float Distance;
    };
    // Every plane must pass through both shapes, since each cut is asserted to succeed. The last
    // two normals are oblique and not of unit length.
    const Plane planes[] = {{{0, 1, 0}, 0.1f}, {{1, 0, 0}, -0.2f}, {{0.3f, 0.8f, -0.5f}, 0.05f}, {{1, 1, 1}, 0.3f}};
    // One slicer serves all eight cuts, so anything it carried over from one cut to the next would
    // show in the later results.
    MeshSlicer slicer;
    for (const Shape& s : Shapes())
        for (const Plane& p : planes) {
            MeshPiece pos, neg;
            const SlicePlane plane(p.Normal, p.Distance);
            ASSERT_TRUE(slicer.Cut(*s.Geometry, plane, pos, neg)) << s.Name;
            const float vp = MeshVolume(pos.Positions, pos.SubMeshes);
            const float vn = MeshVolume(neg.Positions, neg.SubMeshes);
            const std::string what = std::string(s.Name) + " cut by (" + std::to_string(p.Normal.x) + ", " +
                                     std::to_string(p.Normal.y) + ", " + std::to_string(p.Normal.z) + ")";
            EXPECT_TRUE(IsClosedMesh(pos.Positions, pos.SubMeshes)) << what;
            EXPECT_TRUE(IsClosedMesh(neg.Positions, neg.SubMeshes)) << what;
            // The sum below would also hold with one piece empty and the other whole, so each
            // piece needs volume of its own.
            EXPECT_GT(vp, 0.0f) << what;
            EXPECT_GT(vn, 0.0f) << what;
            EXPECT_NEAR(vp + vn, s.Volume, 1e-3f * s.Volume) << what;
            // Vertices made by the cut lie on the plane itself, where rounding can put them
            // slightly to either side.
            for (const Vector3& v : pos.Positions) EXPECT_GE(plane.SignedDistance(v), -1e-4f) << what;
            for (const Vector3& v : neg.Positions) EXPECT_LE(plane.SignedDistance(v), 1e-4f) << what;
            // Both shapes keep their own surface in sub-mesh 0, and the cut face goes into
            // sub-mesh 1.
            EXPECT_FALSE(pos.SubMeshes[1].empty()) << what << ": no cap";
        }
}

TEST(MeshSlicer, HalfBoxHasHalfTheVolumeAndCapsFaceOutwards) {
    MeshSlicer slicer;
    MeshPiece pos, neg;
    ASSERT_TRUE(slicer.Cut(*ProceduralMesh::Box({2, 2, 2}), SlicePlane({0, 1, 0}, 0.0f), pos, neg));
    EXPECT_NEAR(MeshVolume(pos.Positions, pos.SubMeshes), 4.0f, 1e-4f);
    EXPECT_NEAR(MeshVolume(neg.Positions, neg.SubMeshes), 4.0f, 1e-4f);
    // The upper piece's cut face looks down, the lower one's up.
    for (int i : pos.SubMeshes[1]) EXPECT_EQ(pos.Normals[size_t(i)], Vector3(0, -1, 0));
    for (int i : neg.SubMeshes[1]) EXPECT_EQ(neg.Normals[size_t(i)], Vector3(0, 1, 0));
}

TEST(MeshSlicer, APlaneThatMissesGivesTheWholeMeshToOneSide) {
    MeshSlicer slicer;
    MeshPiece pos, neg;
    auto box = ProceduralMesh::Box();
    // The box spans y from -0.5 to 0.5, wholly on the negative side of y = 5. Cut returns false
    // but still fills that side's piece.
    EXPECT_FALSE(slicer.Cut(*box, SlicePlane({0, 1, 0}, 5.0f), pos, neg));
    EXPECT_TRUE(pos.IsEmpty());
    EXPECT_EQ(neg.TriangleCount(), int(box->Triangles().size() / 3));
    EXPECT_NEAR(MeshVolume(neg.Positions, neg.SubMeshes), 1.0f, 1e-4f);
}

TEST(MeshSlicer, TransformMovesTheMeshBeforeTheCut) {
    // A unit box lifted by 2 is cut by the plane y = 2 into halves; unlifted, the same plane misses it.
    MeshSlicer slicer;
    MeshPiece pos, neg;
    auto box = ProceduralMesh::Box();
    // The plane is given in the space the matrix maps to: the lifted box spans y from 1.5 to 2.5,
    // so y = 2 halves it.
    ASSERT_TRUE(slicer.Cut(*box, Matrix4x4::Translate({0, 2, 0}), SlicePlane({0, 1, 0}, 2.0f), pos, neg));
    EXPECT_NEAR(MeshVolume(pos.Positions, pos.SubMeshes), 0.5f, 1e-4f);
    MeshPiece pos2, neg2;
    EXPECT_FALSE(slicer.Cut(*box, SlicePlane({0, 1, 0}, 2.0f), pos2, neg2));
}
