/*
 * Splits a triangle mesh by a plane into two pieces, closes both along the cut, and measures the
 * volume and closedness of triangle lists. Cut brings each vertex into the plane's space once,
 * with its distance, then hands triangles on to the pieces whole or divided. A divided triangle
 * leaves one directed segment in m_DummySegments, and AddCaps turns these into caps after the last
 * triangle. The scratch arrays belong to the slicer, so one slicer must not run two cuts at once.
 * Pieces are appended to, so a caller wanting fresh ones clears them first.
 */
#include "engine/slicing/MeshSlicer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

SlicePlane SlicePlane::Through(Vector3 i_Point, Vector3 i_Normal) {
    // Normalized before the dot product because the constructor rescales the normal but not the
    // distance. Normal (0, 2, 0) through (5, 3, 1) gives distance 3; the raw normal would give 6.
    const Vector3 n = i_Normal.Normalized();
    return SlicePlane(n, Vector3::Dot(n, i_Point));
}

void MeshPiece::Clear() {
    Positions.clear();
    Normals.clear();
    Uvs.clear();
    Colors.clear();
    // The lists are emptied but not removed, so the sub-mesh count survives and the next build
    // reuses their room.
    for (auto& s : SubMeshes) s.clear();
}

int MeshPiece::TriangleCount() const {
    size_t n = 0;
    for (auto& s : SubMeshes) n += s.size();
    return int(n / 3);
}

void MeshPiece::WriteTo(Mesh& o_Mesh) const {
    o_Mesh.SetVertices(Positions);
    o_Mesh.SetNormals(Normals);
    o_Mesh.SetUVs(Uvs);
    o_Mesh.SetColors(Colors);
    // A piece with no sub-meshes still leaves the mesh with one, which stays without triangles
    // from here.
    o_Mesh.SetSubMeshCount(std::max(1, int(SubMeshes.size())));
    for (int i = 0; i < int(SubMeshes.size()); ++i) o_Mesh.SetTriangles(SubMeshes[size_t(i)], i);
}

bool MeshSlicer::Cut(const Mesh& i_Mesh, const SlicePlane& i_Plane, MeshPiece& o_Positive, MeshPiece& o_Negative,
                     int i_SubMesh, int i_CapSubMesh) {
    return Cut(i_Mesh, Matrix4x4::Identity(), i_Plane, o_Positive, o_Negative, i_SubMesh, i_CapSubMesh);
}

bool MeshSlicer::Cut(const Mesh& i_Mesh, const Matrix4x4& i_Transform, const SlicePlane& i_Plane, MeshPiece& o_Positive,
                     MeshPiece& o_Negative, int i_SubMesh, int i_CapSubMesh) {
    const auto& positions = i_Mesh.Vertices();
    const auto& normals = i_Mesh.Normals();
    const auto& uvs = i_Mesh.UVs();
    const auto& colors = i_Mesh.Colors();
    const size_t count = positions.size();
    m_DummyVertices.resize(count);
    m_DummyDistances.resize(count);
    bool anyPositive = false, anyNegative = false;
    for (size_t i = 0; i < count; ++i) {
        Vertex& v = m_DummyVertices[i];
        v.Position = i_Transform.MultiplyPoint3x4(positions[i]);
        v.Normal = i < normals.size() ? i_Transform.MultiplyVector(normals[i]).Normalized() : Vector3::Up();
        v.Uv = i < uvs.size() ? uvs[i] : Vector2::Zero();
        v.Tint = i < colors.size() ? colors[i] : Color::White();
        // One distance per source vertex, so triangles sharing a vertex agree on its side. Zero
        // counts as positive, as it does in CutTriangle.
        m_DummyDistances[i] = i_Plane.SignedDistance(v.Position);
        (m_DummyDistances[i] >= 0.0f ? anyPositive : anyNegative) = true;
    }
    // Both pieces get room for both indices even if one stays empty, since AddTriangle indexes
    // SubMeshes unchecked. The lists only grow, which keeps what earlier meshes put there.
    const int needed = std::max(i_SubMesh, i_CapSubMesh) + 1;
    for (MeshPiece* piece : {&o_Positive, &o_Negative})
        if (int(piece->SubMeshes.size()) < needed) piece->SubMeshes.resize(size_t(needed));
    // A mesh without vertices also lands here, with both flags false, and adds nothing.
    if (!anyPositive || !anyNegative) {
        // Not crossed: the whole mesh goes to the side it lies on.
        MeshPiece& side = anyPositive ? o_Positive : o_Negative;
        for (int s = 0; s < i_Mesh.SubMeshCount(); ++s) {
            const auto& triangles = i_Mesh.Triangles(s);
            for (size_t t = 0; t + 2 < triangles.size(); t += 3)
                AddTriangle(side, i_SubMesh, m_DummyVertices[size_t(triangles[t])],
                            m_DummyVertices[size_t(triangles[t + 1])], m_DummyVertices[size_t(triangles[t + 2])]);
        }
        return false;
    }

    // Segments from the previous cut would otherwise be capped again in this one.
    m_DummySegments.clear();
    for (int s = 0; s < i_Mesh.SubMeshCount(); ++s) {
        const auto& triangles = i_Mesh.Triangles(s);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const Vertex v[3] = {m_DummyVertices[size_t(triangles[t])], m_DummyVertices[size_t(triangles[t + 1])],
                                 m_DummyVertices[size_t(triangles[t + 2])]};
            const float d[3] = {m_DummyDistances[size_t(triangles[t])], m_DummyDistances[size_t(triangles[t + 1])],
                                m_DummyDistances[size_t(triangles[t + 2])]};
            CutTriangle(v, d, o_Positive, o_Negative, i_SubMesh);
        }
    }
    AddCaps(i_Plane, o_Positive, o_Negative, i_CapSubMesh);
    return true;
}

MeshSlicer::Vertex MeshSlicer::OnEdge(const Vertex& i_A, float i_Da, const Vertex& i_B, float i_Db) {
    // Always interpolate from the same end of an edge, so the two triangles sharing it meet at the very same point
    // and the pieces stay watertight.
    const auto key = [](const Vector3& p) { return std::tie(p.x, p.y, p.z); };
    const bool swap = key(i_B.Position) < key(i_A.Position);
    const Vertex& a = swap ? i_B : i_A;
    const Vertex& b = swap ? i_A : i_B;
    const float da = swap ? i_Db : i_Da, db = swap ? i_Da : i_Db;
    // The ends lie on different sides, so the divisor cannot be zero. Distances 1 and -3 give t =
    // 1 / 4, a quarter of the way from a; a distance of 0 at a gives t = 0, a itself.
    const float t = da / (da - db);
    Vertex v;
    v.Position = Vector3::LerpUnclamped(a.Position, b.Position, t);
    v.Normal = Vector3::LerpUnclamped(a.Normal, b.Normal, t).Normalized();
    v.Uv = Vector2{a.Uv.x + (b.Uv.x - a.Uv.x) * t, a.Uv.y + (b.Uv.y - a.Uv.y) * t};
    v.Tint = Color::LerpUnclamped(a.Tint, b.Tint, t);
    return v;
}

void MeshSlicer::AddTriangle(MeshPiece& o_Piece, int i_SubMesh, const Vertex& i_A, const Vertex& i_B,
                             const Vertex& i_C) {
    // Corners are never shared between triangles: a piece holding 6 vertices gets indices 6, 7 and
    // 8. The index is taken before the position is pushed, and the four vertex arrays grow
    // together.
    auto& list = o_Piece.SubMeshes[size_t(i_SubMesh)];
    for (const Vertex* v : {&i_A, &i_B, &i_C}) {
        list.push_back(int(o_Piece.Positions.size()));
        o_Piece.Positions.push_back(v->Position);
        o_Piece.Normals.push_back(v->Normal);
        o_Piece.Uvs.push_back(v->Uv);
        o_Piece.Colors.push_back(v->Tint);
    }
}

void MeshSlicer::CutTriangle(const Vertex (&i_V)[3], const float (&i_D)[3], MeshPiece& o_Positive,
                             MeshPiece& o_Negative, int i_SubMesh) {
    const bool side[3] = {i_D[0] >= 0.0f, i_D[1] >= 0.0f, i_D[2] >= 0.0f};
    if (side[0] == side[1] && side[1] == side[2]) {
        AddTriangle(side[0] ? o_Positive : o_Negative, i_SubMesh, i_V[0], i_V[1], i_V[2]);
        return;
    }
    // The vertex alone on its side, and the other two in winding order after it.
    const int k = side[0] != side[1] && side[0] != side[2] ? 0 : (side[1] != side[0] && side[1] != side[2] ? 1 : 2);
    const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
    // With distances 1, -1 and -3, k is 0: a lies halfway from corner 0 to corner 1, and b a
    // quarter of the way from corner 0 to corner 2.
    const Vertex a = OnEdge(i_V[k], i_D[k], i_V[k1], i_D[k1]);
    const Vertex b = OnEdge(i_V[k2], i_D[k2], i_V[k], i_D[k]);
    MeshPiece& lone = side[k] ? o_Positive : o_Negative;
    MeshPiece& pair = side[k] ? o_Negative : o_Positive;
    // Same winding as the source: the lone corner's triangle runs k, a, b (its cut edge a to b); the other side's
    // quad runs a, k1, k2, b (its cut edge b to a).
    AddTriangle(lone, i_SubMesh, i_V[k], a, b);
    AddTriangle(pair, i_SubMesh, a, i_V[k1], i_V[k2]);
    AddTriangle(pair, i_SubMesh, a, i_V[k2], b);
    // The lone triangle runs a to b and the pair's quad b to a, so the choice here keeps each
    // segment in the positive piece's order, on which AddCaps relies.
    m_DummySegments.push_back(side[k] ? Segment{a.Position, b.Position} : Segment{b.Position, a.Position});
}

void MeshSlicer::AddCaps(const SlicePlane& i_Plane, MeshPiece& o_Positive, MeshPiece& o_Negative, int i_CapSubMesh) {
    if (m_DummySegments.empty()) return;
    // Each cut edge and the centre of the cut make one cap triangle. The cap runs along each edge against the
    // direction of the side face that owns it, which closes the surface with a consistent winding; the fan's
    // signed areas add up to the true cross-section even where the section is not convex.
    Vector3 centre;
    // Each segment adds two end points, hence the division by twice the count. All outlines of the
    // cut share this one centre.
    for (const Segment& s : m_DummySegments) centre += s.From + s.To;
    centre /= float(m_DummySegments.size() * 2);
    const Vector3 n = i_Plane.Normal;
    // The helper axis changes when the normal is nearly vertical, as a cross product with an
    // almost parallel axis would be close to zero. With u and w of unit length, cap UVs advance by
    // one per unit of distance.
    const Vector3 u =
        (std::fabs(n.y) < 0.9f ? Vector3::Cross(n, Vector3::Up()) : Vector3::Cross(n, Vector3::Right())).Normalized();
    const Vector3 w = Vector3::Cross(n, u);
    const auto vertex = [&](Vector3 p, Vector3 normal) {
        Vertex v;
        v.Position = p;
        v.Normal = normal;
        v.Uv = Vector2{Vector3::Dot(p, u), Vector3::Dot(p, w)};
        v.Tint = Color::White();
        return v;
    };
    // The positive piece lies on the normal's side, so its cap faces outward along -n and the
    // negative piece's along n.
    const Vertex cPos = vertex(centre, -n), cNeg = vertex(centre, n);
    for (const Segment& s : m_DummySegments) {
        AddTriangle(o_Positive, i_CapSubMesh, cPos, vertex(s.To, -n), vertex(s.From, -n));
        AddTriangle(o_Negative, i_CapSubMesh, cNeg, vertex(s.From, n), vertex(s.To, n));
    }
}

float MeshVolume(const std::vector<Vector3>& i_Positions, const std::vector<std::vector<int>>& i_SubMeshes) {
    double volume = 0.0;
    for (const auto& list : i_SubMeshes)
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            const Vector3 a = i_Positions[size_t(list[t])], b = i_Positions[size_t(list[t + 1])],
                          c = i_Positions[size_t(list[t + 2])];
            // Six times the signed volume of the tetrahedron from the origin to the triangle. Over
            // a closed surface the parts outside it cancel. Corners (1, 0, 0), (0, 1, 0) and (0,
            // 0, 1) add 1, which is 1/6 after the division.
            volume += double(Vector3::Dot(a, Vector3::Cross(b, c)));
        }
    return float(volume / 6.0);
}

float MeshVolume(const Mesh& i_Mesh) {
    std::vector<std::vector<int>> lists;
    for (int s = 0; s < i_Mesh.SubMeshCount(); ++s) lists.push_back(i_Mesh.Triangles(s));
    return MeshVolume(i_Mesh.Vertices(), lists);
}

bool IsClosedMesh(const std::vector<Vector3>& i_Positions, const std::vector<std::vector<int>>& i_SubMeshes,
                  float i_Weld) {
    // Weld positions to ids, then count each directed edge: a closed, consistently wound surface has every edge
    // once in each direction. Degenerate triangles (two corners welded together) add nothing.
    std::unordered_map<uint64_t, int> ids;
    const auto idOf = [&](Vector3 p) {
        // Rounds to whole weld steps and keeps 21 bits, so three axes fit in one 64-bit key. At a
        // weld of 0.0001, 0.25 becomes 2500 and -0.0001 wraps to 2097151.
        const auto q = [&](float v) { return uint64_t(int64_t(std::llround(double(v) / double(i_Weld))) & 0x1FFFFF); };
        const uint64_t key = q(p.x) | (q(p.y) << 21) | (q(p.z) << 42);
        // A known key keeps its first id; a new one takes the current count, so ids run from 0
        // without gaps.
        return ids.emplace(key, int(ids.size())).first->second;
    };
    std::unordered_map<uint64_t, int> edges; // (from, to) -> uses in that direction
    for (const auto& list : i_SubMeshes)
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            const int v[3] = {idOf(i_Positions[size_t(list[t])]), idOf(i_Positions[size_t(list[t + 1])]),
                              idOf(i_Positions[size_t(list[t + 2])])};
            if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
            for (int e = 0; e < 3; ++e) ++edges[(uint64_t(uint32_t(v[e])) << 32) | uint32_t(v[(e + 1) % 3])];
        }
    for (const auto& [key, uses] : edges) {
        // Swapping the halves turns edge 2 to 5 into 5 to 2. The counts must match but need not be
        // 1, so an edge used twice each way passes.
        const uint64_t reverse = (key << 32) | (key >> 32);
        const auto it = edges.find(reverse);
        if (it == edges.end() || it->second != uses) return false;
    }
    // No edges at all, from an empty mesh or one with only degenerate triangles, is not closed.
    return !edges.empty();
}

bool IsClosedMesh(const Mesh& i_Mesh, float i_Weld) {
    std::vector<std::vector<int>> lists;
    for (int s = 0; s < i_Mesh.SubMeshCount(); ++s) lists.push_back(i_Mesh.Triangles(s));
    return IsClosedMesh(i_Mesh.Vertices(), lists, i_Weld);
}

} // namespace engine
