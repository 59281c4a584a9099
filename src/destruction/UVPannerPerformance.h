// Scrolls a material's texture by its offset every frame: cheaper than rewriting a mesh, and shared by every
// renderer of the material.
#pragma once
#include <memory>
#include <string>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
}

namespace QuorvelSDKSlim {

class UVPannerPerformance : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> Material;
    std::string TextureName = "_MainTex";
    float AnimationSpeed = 1.0f;
    /// Texture units per second (times AnimationSpeed).
    engine::Vector2 AnimationDir;

    /// Applies the offset reached so far, then advances it (the applied offset trails by one frame).
    void Update() override;
    engine::Vector2 TextureOffset() const { return m_TextureOffset; }
    static void Reflect(engine::FieldList<UVPannerPerformance>& f);

private:
    engine::Vector2 m_TextureOffset;
};

} // namespace QuorvelSDKSlim
