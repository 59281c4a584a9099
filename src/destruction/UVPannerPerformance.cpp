/*
 * Adds up a texture offset from the frame time and hands it to the material under TextureName.
 */
#include "destruction/UVPannerPerformance.h"

#include "core/ConfigFields.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"

namespace QuorvelSDKSlim {

void UVPannerPerformance::Update() {
    if (Material) Material->SetTextureOffset(TextureName, m_TextureOffset);
    const float step = engine::Time::DeltaTime() * AnimationSpeed;
    // The offset advances even while Material is null, so a material set later starts at the
    // offset reached by then.
    m_TextureOffset = {m_TextureOffset.x + AnimationDir.x * step, m_TextureOffset.y + AnimationDir.y * step};
}

void UVPannerPerformance::Reflect(engine::FieldList<UVPannerPerformance>& f) {
    using T = UVPannerPerformance;
    Fields(f)("Material", &T::Material)("TextureName", &T::TextureName)("AnimationSpeed", &T::AnimationSpeed)(
        "AnimationDir", &T::AnimationDir);
}

} // namespace QuorvelSDKSlim
