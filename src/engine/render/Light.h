// Directional lights: they shine along their transform's +Z. The first light with shadows casts a shadow map.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class eLightShadows { None, Hard, Soft };

class Light final : public Behaviour {
public:
    engine::Color Color = engine::Color::White();
    float Intensity = 1.0f;
    /// Hard and soft both give crisp shadows here.
    eLightShadows Shadows = eLightShadows::None;
    /// How much of the light a shadow takes away, 0-1.
    float ShadowStrength = 1.0f;

    /// Direction the light travels, world space.
    Vector3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
