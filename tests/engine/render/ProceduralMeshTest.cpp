// Procedural meshes are closed solids whose faces all point outwards, with normals that match their winding.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/ProceduralMesh.h"

using namespace engine;

namespace {

using Key = std::tuple<long, long, long>;
// Rounds a position to steps of 0.0001 so that it can be a map key. Vertices doubled for separate
// normals or UVs land on the same key, which lets the edge check see neighbouring faces as joined
// even though they share no index.
Key Weld(Vector3 p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

struct Shape {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    float volume;    // expected enclosed volume
    float tolerance; // relative, for the faceted approximations of round shapes
    // Turns on the check of each face against the centre. The torus and the saw disc have faces
    // that rightly point towards their middle, so they go without it.
    bool convex;
};

// Signed volume by the divergence theorem: positive when the faces point outwards.
float SignedVolume(const Mesh& m) {
    // Adds up the tetrahedra between the origin and each triangle, a . (b x c) / 6. Those of faces
    // turned towards the origin count as negative and cancel what lies outside the solid, so the
    // sum means a volume only when the mesh is closed.
    const auto& v = m.Vertices();
    const auto& t = m.Triangles();
    float sum = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        sum += Vector3::Dot(v[size_t(t[i])], Vector3::Cross(v[size_t(t[i + 1])], v[size_t(t[i + 2])])) / 6.0f;
    return sum;
}

} // namespace

TEST(ProceduralMesh, SolidsAreClosedAndFaceOutwards) {
    const float pi = Mathf::PI;
    // The rounded box adds up its inner box 0.75, slabs on the six faces 5.5 x 0.25 = 1.375,
    // quarter cylinders along the edges 0.589 and one ball from the eight corners 0.065, about
    // 2.78. The capsule's height of 3 includes both caps, which leaves a cylinder 2 long. Flat
    // facets cut inside a round surface: a 24-sided cylinder holds about 1.1% less than the true
    // one, within its 3%. The saw disc's zero means that no volume is expected of it beyond being
    // positive.
    const Shape shapes[] = {
        {"box", ProceduralMesh::Box({1, 2, 3}), 6.0f, 1e-4f, true},
        // The inner box (1.5 x 0.5 x 1) grown by a ball of radius 0.25.
        {"rounded box", ProceduralMesh::RoundedBox({2, 1, 1.5f}, 0.25f, 3),
         0.75f + 0.5f * 2.75f + pi * 0.0625f * 3.0f + 4.0f / 3.0f * pi * 0.015625f, 0.04f, true},
        {"cylinder", ProceduralMesh::Cylinder(0.5f, 2, 24), pi * 0.25f * 2, 0.03f, true},
        {"sphere", ProceduralMesh::Sphere(1, 24, 16), 4.0f / 3.0f * pi, 0.04f, true},
        {"capsule", ProceduralMesh::Capsule(0.5f, 3, 24, 8), pi * 0.25f * 2 + 4.0f / 3.0f * pi * 0.125f, 0.04f, true},
        {"cone", ProceduralMesh::Cone(1, 3, 32), pi * 1 * 3 / 3.0f, 0.03f, true},
        {"wedge", ProceduralMesh::Wedge({2, 1, 3}), 3.0f, 1e-4f, true},
        {"torus", ProceduralMesh::Torus(1, 0.25f, 48, 24), 2 * pi * pi * 1 * 0.0625f, 0.03f, false},
        {"saw disc", ProceduralMesh::SawDisc(1, 12, 0.2f, 0.1f), 0.0f, 0.0f, false},
    };
    for (const Shape& s : shapes) {
        const Mesh& m = *s.mesh;
        const auto& v = m.Vertices();
        const auto& n = m.Normals();
        const auto& t = m.Triangles();
        ASSERT_EQ(n.size(), v.size()) << s.name;
        ASSERT_GT(t.size(), 0u) << s.name;
        ASSERT_EQ(m.UVs().size(), v.size()) << s.name;
        // Closed and consistently wound: each directed edge once, always matched by its reverse.
        std::map<std::pair<Key, Key>, int> edges;
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                ++edges[{Weld(v[size_t(t[i + size_t(k)])]), Weld(v[size_t(t[i + size_t((k + 1) % 3)])])}];
        int open = 0, doubled = 0;
        for (const auto& [edge, count] : edges) {
            // Two neighbours wound alike cross their common edge in opposite directions, so the
            // same direction twice means that one of them is flipped.
            if (count > 1) ++doubled;
            // Looks up with count, because operator[] would insert the missing edge into the map
            // being walked.
            if (!edges.count({edge.second, edge.first})) ++open;
        }
        EXPECT_EQ(open, 0) << s.name << " has edges without a neighbour";
        EXPECT_EQ(doubled, 0) << s.name << " has faces wound against their neighbours";

        Vector3 centre = Vector3::Zero(); // inside every convex shape, unlike the bounds' centre of a wedge
        // The mean of the vertices. Dividing each term by the vertex count saves a separate step
        // at the end.
        for (const Vector3& p : v) centre += p / float(v.size());
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3 a = v[size_t(t[i])], b = v[size_t(t[i + 1])], c = v[size_t(t[i + 2])];
            const Vector3 face = Vector3::Cross(b - a, c - a).Normalized();
            // A dot product of 0.999 allows about 2.6 degrees, so even the round shapes must carry
            // flat face normals here and not smoothed ones.
            ASSERT_GT(Vector3::Dot(face, n[size_t(t[i])]), 0.999f) << s.name << ": normal against the winding";
            if (s.convex) {
                // The dot product is the distance from the centre to the face's plane, positive
                // when the face looks away from the centre.
                ASSERT_GT(Vector3::Dot(face, (a + b + c) / 3.0f - centre), 1e-4f) << s.name << ": face points inwards";
            }
        }
        const float volume = SignedVolume(m);
        EXPECT_GT(volume, 0.0f) << s.name << " is inside out";
        if (s.volume > 0) {
            EXPECT_NEAR(volume, s.volume, s.volume * s.tolerance) << s.name;
        }
    }
}

TEST(ProceduralMesh, FlatPiecesFaceTheirDocumentedWayAndBoundsFit) {
    const auto plane = ProceduralMesh::Plane(4, 2, 3);
    for (const Vector3& n : plane->Normals()) EXPECT_TRUE(n == Vector3::Up());
    // The plane lies in x and z, so its bounds have no height at all.
    EXPECT_TRUE(plane->Bounds().Size() == (Vector3{4, 0, 2}));
    const auto quad = ProceduralMesh::Quad(2, 1);
    for (const Vector3& n : quad->Normals()) EXPECT_TRUE(n == Vector3::Back());
    EXPECT_TRUE(ProceduralMesh::Box({1, 2, 3})->Bounds().Size() == (Vector3{1, 2, 3}));
    // The cone's origin is halfway up its height, not at its base.
    EXPECT_TRUE(ProceduralMesh::Cone(1, 2)->Bounds().center == Vector3::Zero());
}

TEST(Mesh, FlatShadingSplitsSharedVerticesAndKeepsTheirData) {
    Mesh m;
    // Two triangles of a folded sheet sharing an edge.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    m.SetUVs({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    m.SetTriangles({0, 1, 2, 0, 1, 3});
    m.RecalculateNormals();
    // Vertex 0 belongs to both triangles, so its normal blends theirs.
    const Vector3 shared = m.Normals()[0];
    EXPECT_GT(shared.x, 0.0f);
    EXPECT_LT(shared.z, 0.0f); // the average of the two faces (-z and +x)
    m.MakeFlatShaded();
    // Three vertices for each of the two triangles: the shared corners 0 and 1 are now stored
    // twice.
    ASSERT_EQ(m.VertexCount(), 6);
    EXPECT_TRUE(m.Normals()[0] == Vector3::Back());
    EXPECT_TRUE(m.Normals()[3] == Vector3::Right());
    // Index 5 is the last corner of the second triangle, which was vertex 3 with UV (1, 1).
    EXPECT_TRUE(m.UVs()[5] == Vector2(1, 1));
}

TEST(ProceduralMesh, ARoundedBoxCastsWithThePlainBoxInsideIt) {
    const std::shared_ptr<Mesh> rounded = ProceduralMesh::RoundedBox({2, 1, 1.5f}, 0.2f, 2);
    // How far each face of the plain box lies behind the rounded one: 0.2 x (1 - 0.577) = 0.085.
    // At that depth its corners just touch the corner balls.
    const float inset = 0.2f * (1.0f - 1.0f / std::sqrt(3.0f));
    const Mesh* standIn = rounded->ShadowStandIn(1.0f);
    ASSERT_NE(standIn, nullptr);
    // 6 faces x 2 triangles x 3 indices.
    EXPECT_EQ(standIn->Triangles().size(), 36u) << "a plain box";
    EXPECT_GT(SignedVolume(*standIn), 0.0f) << "facing outwards";
    const Vector3 size = standIn->Bounds().Size();
    EXPECT_NEAR(size.x, 2.0f - 2.0f * inset, 1e-4f);
    EXPECT_NEAR(size.y, 1.0f - 2.0f * inset, 1e-4f);
    // Its corners lie on the rounded corners, so no part of it pokes out of the rounded box.
    const Vector3 corner = standIn->Bounds().Max(), inner{0.8f, 0.3f, 0.55f};
    EXPECT_NEAR(Vector3::Distance(corner, inner), 0.2f, 1e-4f);
    // The argument is the coarseness a shadow can tolerate. The box is off by 0.085, so 0.076
    // refuses it and 0.093 accepts it.
    EXPECT_EQ(rounded->ShadowStandIn(inset * 0.9f), nullptr) << "texels finer than its error get the real mesh";
    EXPECT_NE(rounded->ShadowStandIn(inset * 1.1f), nullptr);
    rounded->SetVertices(rounded->Vertices());
    EXPECT_EQ(rounded->ShadowStandIn(1.0f), nullptr) << "a changed mesh no longer has it";
    EXPECT_EQ(ProceduralMesh::Cylinder()->ShadowStandIn(1.0f), nullptr);
}
