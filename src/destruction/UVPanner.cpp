/*
 * Keeps a copy of a mesh's texture coordinates, scaled once in Start, then shifted and written
 * back by Update. Start has to run first, because Update does nothing until m_Mesh is set.
 */
#include "destruction/UVPanner.h"

#include "core/ConfigFields.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace QuorvelSDKSlim {

void UVPanner::Start() {
    engine::MeshFilter* filter = MeshFilter.Get();
    // Without a mesh m_Mesh stays null, which leaves Update idle.
    if (!filter || !filter->SharedMesh) return;
    m_Mesh = filter->GetMesh();
    m_UVs = m_Mesh->UVs();
    for (engine::Vector2& uv : m_UVs) uv = {uv.x * UVScale.x, uv.y * UVScale.y};
    m_Mesh->SetUVs(m_UVs);
}

void UVPanner::Update() {
    // The copy is the filter's own only while it still holds it.
    if (!m_Mesh || !MeshFilter || MeshFilter->SharedMesh.get() != m_Mesh) return;
    const float step = engine::Time::DeltaTime() * AnimationSpeed;
    // The shift adds up in m_UVs: direction (0.5, 0) at AnimationSpeed 2 moves u by 0.02 in a
    // frame of 0.02 s.
    for (engine::Vector2& uv : m_UVs) uv = {uv.x + UVPanDirection.x * step, uv.y + UVPanDirection.y * step};
    m_Mesh->SetUVs(m_UVs);
}

void UVPanner::SetRefs(engine::SetRefsContext& i_Context) {
    if (!MeshFilter) MeshFilter = GetComponent<engine::MeshFilter>();
    if (!MeshFilter) i_Context.AddError("UV panner \"" + Name() + "\" has no MeshFilter");
}

void UVPanner::Reflect(engine::FieldList<UVPanner>& f) {
    using T = UVPanner;
    Fields(f)("AnimationSpeed", &T::AnimationSpeed)("UVPanDirection", &T::UVPanDirection)("UVScale", &T::UVScale);
}

} // namespace QuorvelSDKSlim
