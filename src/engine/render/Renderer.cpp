/*
 * Holds a renderer's materials and property block, and adds the renderer to its scene's
 * SceneRenderer while enabled. Materials are shared until GetMaterial swaps slot 0 for a private
 * copy; m_OwnsMaterial remembers that, and both setters clear it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

const std::shared_ptr<Material>& Renderer::GetSharedMaterial() const {
    // The result is a reference, so an empty list needs a lasting null pointer to refer to.
    static const std::shared_ptr<Material> none;
    return m_SharedMaterials.empty() ? none : m_SharedMaterials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> i_Material) {
    m_OwnsMaterial = false;
    if (m_SharedMaterials.empty())
        m_SharedMaterials.push_back(std::move(i_Material));
    else
        m_SharedMaterials[0] = std::move(i_Material);
}

void Renderer::SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& i_Materials) {
    m_SharedMaterials.assign(i_Materials.begin(), i_Materials.end());
    m_OwnsMaterial = false;
}

Material* Renderer::GetMaterial() {
    // The flag is set only once slot 0 is filled, so the index is valid here.
    if (m_OwnsMaterial) return m_SharedMaterials[0].get();
    // The copy replaces the shared material for this renderer only; later calls return the same copy.
    auto copy = GetSharedMaterial() ? std::make_shared<Material>(*GetSharedMaterial()) : std::make_shared<Material>();
    copy->Name += " (Instance)";
    SetSharedMaterial(std::move(copy));
    // Must follow SetSharedMaterial, which clears the flag; otherwise every call would make
    // another copy.
    m_OwnsMaterial = true;
    return m_SharedMaterials[0].get();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& i_Block) { m_PropertyBlock = i_Block; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& o_Block) const { o_Block = m_PropertyBlock; }

void Renderer::OnEnable() { GetGameObject()->GetScene()->Module<SceneRenderer>().Add(this); }

void Renderer::OnDisable() { GetGameObject()->GetScene()->Module<SceneRenderer>().Remove(this); }

} // namespace engine
