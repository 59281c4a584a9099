// A ground marker: projects its material's texture and colour straight down onto whatever lies below, inside a box
// of 2 x OrthographicSize (times AspectRatio across) from NearClipPlane to FarClipPlane under the object. The
// texture's top points along the object's up axis laid flat (or its forward when the object faces down).
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Projector final : public Behaviour {
public:
    /// Half the projected square's side, world units.
    float OrthographicSize = 1.0f;
    /// Width over height of the projected rectangle.
    float AspectRatio = 1.0f;
    /// Depth range below the object, world units.
    float NearClipPlane = 0.0f;
    float FarClipPlane = 20.0f;
    /// Layers not projected onto (bit n for layer n).
    uint32_t IgnoreLayers = 0;
    /// "Projector" material: "_MainTex" (white when none) times "_Color"; alpha blends over the surface below.
    std::shared_ptr<engine::Material> Material;

    /// World box the projection reaches.
    engine::Bounds Bounds() const;
    /// World to the projector's unit box: x and y in [-1, 1] across the marker, z in [-1, 1] from near to far.
    Matrix4x4 WorldToProjectorMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
