// What draws a scene object: shared materials (one per sub-mesh), a per-renderer property block that overrides
// them, shadow flags, and world bounds. Disabled renderers are not drawn.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

class Renderer : public Behaviour {
public:
    /// The first shared material (empty when none is set).
    const std::shared_ptr<Material>& GetSharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> i_Material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_SharedMaterials; }
    /// Copied into the renderer's own list, whose room is kept.
    void SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& i_Materials);
    /// This renderer's own copy of its first material, made from the shared one on the first call (changing it
    /// changes only this renderer).
    Material* GetMaterial();

    /// Copies the block's values; they override the materials' for this renderer only. An empty block clears.
    void SetPropertyBlock(const MaterialPropertyBlock& i_Block);
    /// Copies this renderer's overrides into `o_Block`.
    void GetPropertyBlock(MaterialPropertyBlock& o_Block) const;
    const MaterialPropertyBlock& PropertyBlock() const { return m_PropertyBlock; }
    bool HasPropertyBlock() const { return !m_PropertyBlock.IsEmpty(); }

    bool CastShadows = true;
    bool ReceiveShadows = true;

    /// World-space box around what is drawn.
    virtual engine::Bounds Bounds() const = 0;
    /// The mesh drawn, or null.
    virtual const Mesh* RenderMesh() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> m_SharedMaterials;
    MaterialPropertyBlock m_PropertyBlock;
    bool m_OwnsMaterial = false; // the first material is this renderer's own copy
};

} // namespace engine
