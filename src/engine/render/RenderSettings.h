// The scene-wide look: ambient light (flat, trilight or from the sky), linear fog and the shadow distance.
#pragma once
#include "engine/core/Math.h"

namespace engine {

/// Skybox: the trilight colours scaled by AmbientIntensity (there is no sky texture); Trilight: sky, equator and
/// ground colours blended by the surface's facing; Flat: AmbientLight; Custom: as Flat.
enum class eAmbientMode { Skybox, Trilight, Flat, Custom };

struct RenderSettings {
    eAmbientMode AmbientMode = eAmbientMode::Trilight;
    Color AmbientSkyColor{0.62f, 0.68f, 0.78f, 1};
    Color AmbientEquatorColor{0.52f, 0.52f, 0.55f, 1};
    Color AmbientGroundColor{0.34f, 0.32f, 0.30f, 1};
    /// The flat ambient colour.
    Color AmbientLight{0.5f, 0.5f, 0.5f, 1};
    float AmbientIntensity = 1.0f;

    bool Fog = false;
    Color FogColor{0.5333334f, 0.9019608f, 1.0f, 1.0f};
    /// Distances from the camera (world units) where fog starts and where it is complete.
    float FogStartDistance = 50.0f;
    float FogEndDistance = 200.0f;

    /// How far in front of the camera shadows reach (world units).
    float ShadowDistance = 60.0f;

    /// The current scene's settings.
    static RenderSettings& Current();
};

} // namespace engine
