// Mesh data and its GPU copy: one interleaved vertex buffer and one index buffer per mesh, re-uploaded when the
// data changes.
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include "engine/platform/Window.h"

namespace engine {

namespace {
constexpr int kFloatsPerVertex = 12; // position 3, normal 3, uv 2, colour 4

/// Writes the data into the buffer bound to `i_Target`: in place when its size is unchanged, otherwise into new
/// storage of the new size, which `io_StoredBytes` then holds.
void UploadBuffer(GLenum i_Target, const void* i_Data, size_t i_Bytes, size_t& io_StoredBytes) {
    if (i_Bytes != io_StoredBytes) {
        glBufferData(i_Target, GLsizeiptr(i_Bytes), i_Data, GL_DYNAMIC_DRAW);
        io_StoredBytes = i_Bytes;
    } else if (i_Bytes) {
        glBufferSubData(i_Target, 0, GLsizeiptr(i_Bytes), i_Data);
    }
}
} // namespace

Mesh::Mesh(const Mesh& i_Other)
    : Name(i_Other.Name), m_Vertices(i_Other.m_Vertices), m_Normals(i_Other.m_Normals), m_Uvs(i_Other.m_Uvs),
      m_Colors(i_Other.m_Colors), m_SubMeshes(i_Other.m_SubMeshes), m_Bounds(i_Other.m_Bounds),
      m_ShadowStandIn(i_Other.m_ShadowStandIn), m_StandInError(i_Other.m_StandInError) {}

Mesh& Mesh::operator=(const Mesh& i_Other) {
    if (this == &i_Other) return *this;
    Name = i_Other.Name;
    m_Vertices = i_Other.m_Vertices;
    m_Normals = i_Other.m_Normals;
    m_Uvs = i_Other.m_Uvs;
    m_Colors = i_Other.m_Colors;
    m_SubMeshes = i_Other.m_SubMeshes;
    m_Bounds = i_Other.m_Bounds;
    m_ShadowStandIn = i_Other.m_ShadowStandIn;
    m_StandInError = i_Other.m_StandInError;
    m_Dirty = true;
    ++m_Revision;
    return *this;
}

Mesh::~Mesh() { Release(); }

void Mesh::Changed() {
    m_ShadowStandIn.reset();
    m_StandInError = 0;
    m_Dirty = true;
    ++m_Revision;
}

void Mesh::SetShadowStandIn(std::shared_ptr<const Mesh> i_StandIn, float i_Error) {
    m_ShadowStandIn = std::move(i_StandIn);
    m_StandInError = i_Error;
}

void Mesh::Release() {
    // Buffers made in a context that is gone went with it.
    if (m_Vao && m_GlContext == Window::CurrentContextSerial()) {
        glDeleteVertexArrays(1, &m_Vao);
        glDeleteBuffers(1, &m_Vbo);
        glDeleteBuffers(1, &m_Ibo);
    }
    m_Vao = m_Vbo = m_Ibo = 0;
    m_VboBytes = m_IboBytes = 0;
}

// The other vertex arrays keep their length; one that no longer matches the vertex count is
// replaced by defaults at upload.
void Mesh::SetVertices(const std::vector<Vector3>& i_Vertices) {
    m_Vertices = i_Vertices;
    RecalculateBounds();
    Changed();
}
void Mesh::SetNormals(const std::vector<Vector3>& i_Normals) {
    m_Normals = i_Normals;
    Changed();
}
void Mesh::SetUVs(const std::vector<Vector2>& i_Uvs) {
    m_Uvs = i_Uvs;
    Changed();
}
void Mesh::SetColors(const std::vector<Color>& i_Colors) {
    m_Colors = i_Colors;
    Changed();
}
void Mesh::SetTriangles(const std::vector<int>& i_Triangles, int i_SubMesh) {
    if (i_SubMesh < 0) return;
    // Grows the list as needed: setting sub-mesh 2 on a new mesh makes three, with sub-mesh 1 left
    // empty.
    if (i_SubMesh >= SubMeshCount()) SetSubMeshCount(i_SubMesh + 1);
    m_SubMeshes[size_t(i_SubMesh)] = i_Triangles;
    Changed();
}
void Mesh::ReserveVertices(size_t i_Count) {
    m_Vertices.reserve(i_Count), m_Normals.reserve(i_Count), m_Uvs.reserve(i_Count), m_Colors.reserve(i_Count);
}
void Mesh::ReserveTriangles(size_t i_Indices, int i_SubMesh) {
    if (i_SubMesh >= 0 && i_SubMesh < SubMeshCount()) m_SubMeshes[size_t(i_SubMesh)].reserve(i_Indices);
}
const std::vector<int>& Mesh::Triangles(int i_SubMesh) const {
    static const std::vector<int> none;
    return i_SubMesh >= 0 && i_SubMesh < SubMeshCount() ? m_SubMeshes[size_t(i_SubMesh)] : none;
}
void Mesh::SetSubMeshCount(int i_Count) {
    // At least one sub-mesh remains, even for a count of 0 or less; shrinking discards the lists
    // beyond the new count.
    m_SubMeshes.resize(size_t(i_Count > 1 ? i_Count : 1));
    Changed();
}
void Mesh::Clear() {
    // clear keeps the capacity, so refilling the vertex arrays to their former size does not
    // allocate.
    m_Vertices.clear(), m_Normals.clear(), m_Uvs.clear(), m_Colors.clear();
    m_SubMeshes.assign(1, {});
    m_Bounds = {};
    Changed();
}

void Mesh::RecalculateBounds() {
    if (m_Vertices.empty()) {
        m_Bounds = {};
        return;
    }
    // Starts from a real vertex and not from zero, which would pull the origin into the box.
    Vector3 lo = m_Vertices[0], hi = m_Vertices[0];
    for (const Vector3& v : m_Vertices) lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
    m_Bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // The old normals are discarded: the sums below must start from zero, with one slot per
    // vertex.
    m_Normals.assign(m_Vertices.size(), Vector3::Zero());
    const int n = VertexCount();
    for (const auto& tris : m_SubMeshes)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            // Unnormalised, so larger faces weigh more at a shared vertex.
            const Vector3 face = Vector3::Cross(m_Vertices[size_t(b)] - m_Vertices[size_t(a)],
                                                m_Vertices[size_t(c)] - m_Vertices[size_t(a)]);
            // With a = (0, 0, 0), b = (0, 0, 1) and c = (1, 0, 0) the face adds (0, 1, 0) to its
            // three corners; with both edges doubled it adds (0, 4, 0).
            m_Normals[size_t(a)] += face, m_Normals[size_t(b)] += face, m_Normals[size_t(c)] += face;
        }
    for (Vector3& v : m_Normals) v = v.Normalized();
    Changed();
}

void Mesh::MakeFlatShaded() {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    // UVs and colours are carried over only when there is one per vertex; otherwise the mesh ends
    // up without them.
    const bool hasUv = m_Uvs.size() == m_Vertices.size();
    const bool hasColor = m_Colors.size() == m_Vertices.size();
    const int n = VertexCount();
    std::vector<std::vector<int>> subMeshes(m_SubMeshes.size());
    for (size_t s = 0; s < m_SubMeshes.size(); ++s) {
        const auto& tris = m_SubMeshes[s];
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            if (tris[i] < 0 || tris[i + 1] < 0 || tris[i + 2] < 0 || tris[i] >= n || tris[i + 1] >= n ||
                tris[i + 2] >= n)
                continue;
            for (int k = 0; k < 3; ++k) {
                const size_t v = size_t(tris[i + size_t(k)]);
                // The index is taken before the push, so it names the slot about to be filled. A
                // quad of 4 vertices and 6 indices becomes 6 vertices indexed 0 to 5.
                subMeshes[s].push_back(int(vertices.size()));
                vertices.push_back(m_Vertices[v]);
                if (hasUv) uvs.push_back(m_Uvs[v]);
                if (hasColor) colors.push_back(m_Colors[v]);
            }
        }
    }
    m_Vertices = std::move(vertices);
    m_Uvs = std::move(uvs);
    m_Colors = std::move(colors);
    m_SubMeshes = std::move(subMeshes);
    // Must follow the moves above. No vertex is shared any more, so each sum holds a single face's
    // normal. The bounds are redone because vertices no triangle used are gone.
    RecalculateNormals();
    RecalculateBounds();
}

// Counts indices, not bytes, and rounds each list as Interleave does, or the ranges would drift.
// Lists of 7 and 6 indices give sub-mesh 1 first 6, count 6. A sub-mesh that does not exist gets
// count 0.
void Mesh::SubMeshRange(int i_SubMesh, int& o_First, int& o_Count) const {
    o_First = 0, o_Count = 0;
    for (int s = 0; s < SubMeshCount(); ++s) {
        const int count = int(m_SubMeshes[size_t(s)].size() / 3 * 3);
        if (s == i_SubMesh) {
            o_Count = count;
            return;
        }
        o_First += count;
    }
}

bool Mesh::Bind() const {
    const uint64_t context = Window::CurrentContextSerial();
    if (context == 0) return false;
    // Comes before the test of m_Vao, which could otherwise bind a name from a context that is
    // gone.
    if (m_GlContext != context) ForgetBuffers(context);
    // The vertex array is bound even when nothing changed, as the caller draws from it, and Upload
    // relies on it for the index buffer.
    if (m_Vao)
        glBindVertexArray(m_Vao);
    else
        CreateVertexArray();
    if (!m_Dirty) return true;
    m_Dirty = false;
    Interleave();
    Upload();
    return true;
}

void Mesh::ForgetBuffers(uint64_t i_Context) const {
    // The buffers went with the context they were made in; the new one gets its own.
    m_Vao = m_Vbo = m_Ibo = 0;
    // With the sizes at zero, UploadBuffer allocates storage for the new buffers instead of
    // writing into ones that have none.
    m_VboBytes = m_IboBytes = 0;
    m_GlContext = i_Context;
    m_Dirty = true;
}

void Mesh::CreateVertexArray() const {
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glGenBuffers(1, &m_Ibo);
    glBindVertexArray(m_Vao);
    // Has to be bound before the attribute pointers are set, as each records the array buffer
    // bound at that moment. The element buffer binding is stored in the vertex array itself.
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Ibo);
    // A vertex takes 48 bytes: position at 0, normal at 12, uv at 24, colour at 32. Interleave
    // writes the same order, so change both together.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
}

void Mesh::Interleave() const {
    // Into reused scratch, so meshes rewritten every frame (scrolling UVs) allocate nothing.
    const size_t n = m_Vertices.size();
    // An array of the wrong length is ignored as a whole: normals then point up, UVs are zero and
    // colours white.
    const bool hasNormal = m_Normals.size() == n, hasUv = m_Uvs.size() == n, hasColor = m_Colors.size() == n;
    m_DummyInterleaved.resize(n * kFloatsPerVertex);
    float* out = m_DummyInterleaved.data();
    for (size_t i = 0; i < n; ++i, out += kFloatsPerVertex) {
        const Vector3 p = m_Vertices[i];
        const Vector3 nr = hasNormal ? m_Normals[i] : Vector3::Up();
        const Vector2 uv = hasUv ? m_Uvs[i] : Vector2::Zero();
        const Color c = hasColor ? m_Colors[i] : Color::White();
        out[0] = p.x, out[1] = p.y, out[2] = p.z, out[3] = nr.x, out[4] = nr.y, out[5] = nr.z;
        out[6] = uv.x, out[7] = uv.y, out[8] = c.r, out[9] = c.g, out[10] = c.b, out[11] = c.a;
    }
    // Whole triangles only; an index outside the vertices reads vertex 0.
    m_DummyIndices.clear();
    for (const auto& tris : m_SubMeshes) {
        const size_t count = tris.size() / 3 * 3;
        for (size_t i = 0; i < count; ++i) {
            const int v = tris[i];
            // A bad index is replaced, not dropped, so later indices keep the positions
            // SubMeshRange reports.
            m_DummyIndices.push_back(v >= 0 && size_t(v) < n ? uint32_t(v) : 0u);
        }
    }
}

void Mesh::Upload() const {
    // The index buffer is bound through the vertex array, which Bind has bound.
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    // A mesh that keeps 100 vertices sends 4800 bytes each time, so after the first upload its
    // storage is reused.
    UploadBuffer(GL_ARRAY_BUFFER, m_DummyInterleaved.data(), m_DummyInterleaved.size() * sizeof(float), m_VboBytes);
    UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, m_DummyIndices.data(), m_DummyIndices.size() * sizeof(uint32_t), m_IboBytes);
}

} // namespace engine
