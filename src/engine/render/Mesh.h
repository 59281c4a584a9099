// Triangle meshes built in code: positions, normals, texture coordinates, colours and one index list per sub-mesh.
// Front faces wind clockwise seen from outside (left-handed space), so a face's outward normal is
// Cross(b - a, c - a).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    /// Copies the data; the copy makes its own GPU buffers.
    Mesh(const Mesh& i_Other);
    Mesh& operator=(const Mesh& i_Other);
    ~Mesh();

    std::string Name;

    /// Setting positions also recomputes the bounds.
    void SetVertices(const std::vector<Vector3>& i_Vertices);
    const std::vector<Vector3>& Vertices() const { return m_Vertices; }
    void SetNormals(const std::vector<Vector3>& i_Normals);
    const std::vector<Vector3>& Normals() const { return m_Normals; }
    void SetUVs(const std::vector<Vector2>& i_Uvs);
    const std::vector<Vector2>& UVs() const { return m_Uvs; }
    /// Per-vertex colours multiplied into the material colour; none means white.
    void SetColors(const std::vector<Color>& i_Colors);
    const std::vector<Color>& Colors() const { return m_Colors; }
    /// Three indices per triangle into the vertex arrays.
    void SetTriangles(const std::vector<int>& i_Triangles, int i_SubMesh = 0);
    /// Room for this many vertices in every vertex array, so later writes up to that size do not allocate.
    void ReserveVertices(size_t i_Count);
    /// Room for this many indices in a sub-mesh's triangle list (ignored for a sub-mesh the mesh does not have).
    void ReserveTriangles(size_t i_Indices, int i_SubMesh);
    const std::vector<int>& Triangles(int i_SubMesh = 0) const;
    int SubMeshCount() const { return int(m_SubMeshes.size()); }
    void SetSubMeshCount(int i_Count);
    int VertexCount() const { return int(m_Vertices.size()); }
    /// Removes every vertex and triangle.
    void Clear();

    /// Vertex normals from the faces around each vertex (a vertex shared by faces gets their average).
    void RecalculateNormals();
    void RecalculateBounds();
    /// Gives every triangle its own three vertices with the face's normal: the faceted low-poly look.
    void MakeFlatShaded();
    /// Local bounding box of the positions.
    const engine::Bounds& Bounds() const { return m_Bounds; }

    /// A simpler mesh for the shadow map whose outline strays at most `i_Error` metres from this one's (a rounded
    /// box's plain box); changing this mesh's data drops it.
    void SetShadowStandIn(std::shared_ptr<const Mesh> i_StandIn, float i_Error);
    /// The stand-in when it strays no more than `i_Texel` metres (a shadow-map texel, so the shadow looks the same),
    /// else null.
    const Mesh* ShadowStandIn(float i_Texel) const {
        return m_ShadowStandIn && m_StandInError <= i_Texel ? m_ShadowStandIn.get() : nullptr;
    }

    /// Counts the changes of the mesh's data: a drawing made from it is stale once this differs.
    uint32_t Revision() const { return m_Revision; }

    /// Uploads changed data and binds the vertex array (render module only); false without a context.
    bool Bind() const;
    /// Index range of a sub-mesh in the bound index buffer.
    void SubMeshRange(int i_SubMesh, int& o_First, int& o_Count) const;

private:
    void Release();
    /// The data changed: the GPU copy is stale and the stand-in goes.
    void Changed();
    // Bind's steps, in the order it takes them.
    void ForgetBuffers(uint64_t i_Context) const;
    void CreateVertexArray() const;
    /// Fills the scratch arrays with the vertices and indices as the GPU takes them.
    void Interleave() const;
    void Upload() const;
    std::vector<Vector3> m_Vertices, m_Normals;
    std::vector<Vector2> m_Uvs;
    std::vector<Color> m_Colors;
    std::vector<std::vector<int>> m_SubMeshes = std::vector<std::vector<int>>(1);
    engine::Bounds m_Bounds;
    std::shared_ptr<const Mesh> m_ShadowStandIn;
    float m_StandInError = 0;
    mutable std::vector<float> m_DummyInterleaved;
    mutable std::vector<uint32_t> m_DummyIndices;
    mutable unsigned m_Vao = 0, m_Vbo = 0, m_Ibo = 0;
    mutable size_t m_VboBytes = 0, m_IboBytes = 0;
    mutable uint64_t m_GlContext = 0;
    mutable bool m_Dirty = true;
    uint32_t m_Revision = 0;
};

} // namespace engine
