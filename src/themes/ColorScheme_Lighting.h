// A theme's lighting: the scene's ambient light and the named scene lights it recolours and turns.
#pragma once
#include <string>
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderSettings.h"

namespace engine {
class Light;
class Scene;
} // namespace engine

namespace QuorvelSDKSlim::ColorSchemes {

/// One scene light a theme sets, found by the object name of the light.
class ColorScheme_Light {
public:
    std::string Name;
    std::string Description;
    /// World rotation, Euler angles in degrees.
    engine::Vector3 Rotation{50.0f, -30.0f, 0.0f};
    engine::Color Color = engine::Color::White();
    float Intensity = 1.0f;
    /// Hard shadows when set, none otherwise.
    bool UseShadows = false;
    int m_ID = 0;

    /// The matched scene light: the cached one while it lives, is active and keeps its name, else the first light of
    /// `i_SceneLights` whose object is named Name (then cached); null when there is none.
    engine::Light* FindLight(const std::vector<engine::Light*>& i_SceneLights);
    /// Colour, intensity, shadows and world rotation onto the light.
    void ApplyTo(engine::Light& o_Light) const;

    static void Reflect(engine::FieldList<ColorScheme_Light>& f);

private:
    engine::Ref<engine::Light> m_Light;
};

class ColorScheme_Lighting {
public:
    engine::eAmbientMode AmbientLightMode = engine::eAmbientMode::Skybox;
    /// The ambient intensity in skybox mode.
    float SkyboxMultiplier = 1.0f;
    engine::Color SkyColor{0.62f, 0.68f, 0.78f, 1.0f};
    engine::Color EquatorColor{0.52f, 0.52f, 0.55f, 1.0f};
    engine::Color GroundColor{0.34f, 0.32f, 0.30f, 1.0f};
    /// The ambient colour in flat mode.
    engine::Color AmbientColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<ColorScheme_Light> m_Lights;

    /// Sets the ambient light and every named light found in the scene's lights; entries without a name are
    /// dropped and lights that are not there are skipped. False, with nothing changed, when the ambient mode is
    /// none of skybox, trilight, flat and custom.
    bool Apply(engine::RenderSettings& o_Settings, const std::vector<engine::Light*>& i_SceneLights);

    static void Reflect(engine::FieldList<ColorScheme_Lighting>& f);
};

} // namespace QuorvelSDKSlim::ColorSchemes
