// A mesh on a scene object: MeshFilter holds the mesh, MeshRenderer (on the same object) draws it with its
// materials. Kept apart, as the game's code swaps the filter's mesh for a private copy to scroll its UVs.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<engine::Mesh> i_Mesh) : SharedMesh(std::move(i_Mesh)) {}
    /// The mesh, possibly shared with other objects.
    std::shared_ptr<engine::Mesh> SharedMesh;
    /// This filter's own copy of its mesh, made from the shared one on the first call.
    engine::Mesh* GetMesh();

private:
    const engine::Mesh* m_OwnCopy = nullptr; // the copy GetMesh made, while it is still the one held
};

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> i_Material) { SetSharedMaterial(std::move(i_Material)); }
    engine::Bounds Bounds() const override;
    const engine::Mesh* RenderMesh() const override;

private:
    MeshFilter* Filter() const;
    mutable Ref<MeshFilter> m_Filter;
};

} // namespace engine
