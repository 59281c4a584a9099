// Cutting triangle meshes by a plane: each side keeps its part of every triangle and gets a cap that closes the
// cut, so a closed mesh gives two closed meshes. Pure geometry; the scene-level cut is in Slicer.h.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh;

/// A plane of points p with Dot(Normal, p) = Distance; Normal is unit length and points to the positive side.
struct SlicePlane {
    Vector3 Normal{0, 1, 0};
    float Distance = 0.0f;
    SlicePlane() = default;
    SlicePlane(Vector3 i_Normal, float i_Distance) : Normal(i_Normal.Normalized()), Distance(i_Distance) {}
    /// The plane through the point with that normal.
    static SlicePlane Through(Vector3 i_Point, Vector3 i_Normal);
    /// Signed distance of the point from the plane, positive on the normal's side.
    float SignedDistance(Vector3 i_Point) const { return Vector3::Dot(Normal, i_Point) - Distance; }
};

/// One side of a cut, being built: vertex arrays and one triangle list per sub-mesh. Appending keeps what is
/// there, so several source meshes can go into one piece.
struct MeshPiece {
    std::vector<Vector3> Positions;
    std::vector<Vector3> Normals;
    std::vector<Vector2> Uvs;
    std::vector<Color> Colors;
    std::vector<std::vector<int>> SubMeshes;

    /// Keeps the arrays' capacity.
    void Clear();
    int TriangleCount() const;
    bool IsEmpty() const { return Positions.empty(); }
    /// The piece written over a mesh's data, in the room the mesh has.
    void WriteTo(Mesh& o_Mesh) const;
};

/// Cuts meshes; keeps its scratch arrays between cuts, so repeated cuts of similar meshes stop allocating.
class MeshSlicer {
public:
    /// Cuts `i_Mesh` (all its sub-meshes) by the plane, whose coordinates are those of the mesh after
    /// `i_Transform`. The positive side's triangles go to `o_Positive` and the negative side's to `o_Negative`, into
    /// sub-mesh `i_SubMesh`, and the caps into sub-mesh `i_CapSubMesh` of each. False when the plane does not cross
    /// the mesh: then the whole mesh goes to the side it lies on.
    bool Cut(const Mesh& i_Mesh, const Matrix4x4& i_Transform, const SlicePlane& i_Plane, MeshPiece& o_Positive,
             MeshPiece& o_Negative, int i_SubMesh = 0, int i_CapSubMesh = 1);
    /// As above without a transform.
    bool Cut(const Mesh& i_Mesh, const SlicePlane& i_Plane, MeshPiece& o_Positive, MeshPiece& o_Negative,
             int i_SubMesh = 0, int i_CapSubMesh = 1);

private:
    struct Vertex {
        Vector3 Position, Normal;
        Vector2 Uv;
        Color Tint;
    };
    struct Segment {
        Vector3 From, To; // in the positive side's polygon order
    };
    void CutTriangle(const Vertex (&i_V)[3], const float (&i_D)[3], MeshPiece& o_Positive, MeshPiece& o_Negative,
                     int i_SubMesh);
    static Vertex OnEdge(const Vertex& i_A, float i_Da, const Vertex& i_B, float i_Db);
    static void AddTriangle(MeshPiece& o_Piece, int i_SubMesh, const Vertex& i_A, const Vertex& i_B, const Vertex& i_C);
    void AddCaps(const SlicePlane& i_Plane, MeshPiece& o_Positive, MeshPiece& o_Negative, int i_CapSubMesh);

    std::vector<Vertex> m_DummyVertices;
    std::vector<float> m_DummyDistances;
    std::vector<Segment> m_DummySegments;
};

/// Volume enclosed by a closed mesh (all sub-meshes), cubic units; negative when it is wound inside out.
float MeshVolume(const std::vector<Vector3>& i_Positions, const std::vector<std::vector<int>>& i_SubMeshes);
float MeshVolume(const Mesh& i_Mesh);
/// Whether every edge of the mesh (positions welded within `i_Weld`) is shared by exactly two triangles that run
/// along it in opposite directions: a closed, consistently wound surface.
bool IsClosedMesh(const std::vector<Vector3>& i_Positions, const std::vector<std::vector<int>>& i_SubMeshes,
                  float i_Weld = 1e-4f);
bool IsClosedMesh(const Mesh& i_Mesh, float i_Weld = 1e-4f);

} // namespace engine
