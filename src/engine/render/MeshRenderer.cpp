/*
 * Lets a filter hand out a private mesh on demand, and a renderer find the mesh beside it and box
 * it in the world. Drawing reads whatever SharedMesh holds, so a private copy takes effect by
 * replacing it there.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Mesh* MeshFilter::GetMesh() {
    // A mesh assigned since the last copy is copied afresh; a null one becomes an empty mesh.
    if (!SharedMesh || SharedMesh.get() != m_OwnCopy) {
        SharedMesh = SharedMesh ? std::make_shared<Mesh>(*SharedMesh) : std::make_shared<Mesh>();
        m_OwnCopy = SharedMesh.get();
    }
    return SharedMesh.get();
}

MeshFilter* MeshRenderer::Filter() const {
    if (MeshFilter* f = m_Filter.Get()) return f;
    m_Filter = GetComponent<MeshFilter>();
    return m_Filter.Get();
}

const Mesh* MeshRenderer::RenderMesh() const {
    const MeshFilter* f = Filter();
    return f ? f->SharedMesh.get() : nullptr;
}

engine::Bounds MeshRenderer::Bounds() const {
    const Mesh* mesh = RenderMesh();
    const Vector3 position = GetTransform()->Position();
    if (!mesh) return engine::Bounds(position, Vector3::Zero());
    // The local box's corners carried into the world, boxed again.
    const Matrix4x4 m = GetTransform()->LocalToWorldMatrix();
    const engine::Bounds& local = mesh->Bounds();
    const Vector3 lo = local.Min(), hi = local.Max();
    engine::Bounds world;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose x, y and z: i = 5 gives (hi.x, lo.y, hi.z).
        const Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const Vector3 w = m.MultiplyPoint3x4(corner);
        // The first corner starts the box, so its default value never widens the result.
        if (i == 0)
            world = engine::Bounds(w, Vector3::Zero());
        else
            world.Encapsulate(w);
    }
    return world;
}

} // namespace engine
