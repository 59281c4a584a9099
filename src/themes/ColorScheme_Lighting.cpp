// Applying and reading a theme's ambient light and scene lights.
#include "themes/ColorScheme_Lighting.h"

#include <algorithm>

#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"

namespace QuorvelSDKSlim::ColorSchemes {

// Writes a theme's ambient light into the render settings, then sets the scene lights it names.
// Apply first settles the ambient mode, then drops unnamed entries, and for each remaining one
// FindLight looks up the light that ApplyTo changes. Each entry caches its match between
// applications, which is why Apply is not const.
engine::Light* ColorScheme_Light::FindLight(const std::vector<engine::Light*>& i_SceneLights) {
    // A level being replaced is switched off before it is destroyed at the frame's end, and its lights with it: a
    // cached light that is no longer active belongs to the old level, so the new level's light is looked up.
    if (engine::Light* cached = m_Light.Get();
        cached && cached->GetGameObject()->ActiveInHierarchy() && cached->GetGameObject()->Name() == Name)
        return cached;
    // Forgetting the stale light first leaves the cache null when the search below finds nothing.
    // When several lights share the name, the first in the list wins.
    m_Light = nullptr;
    for (engine::Light* light : i_SceneLights)
        if (light && light->GetGameObject()->Name() == Name) {
            m_Light = light;
            return light;
        }
    return nullptr;
}

void ColorScheme_Light::ApplyTo(engine::Light& o_Light) const {
    o_Light.Color = Color;
    o_Light.Intensity = Intensity;
    o_Light.Shadows = UseShadows ? engine::eLightShadows::Hard : engine::eLightShadows::None;
    // The angles replace the light's rotation rather than adding to it, so applying the same theme
    // twice gives the same result.
    o_Light.GetTransform()->SetRotation(engine::Quaternion::Euler(Rotation));
}

bool ColorScheme_Lighting::Apply(engine::RenderSettings& o_Settings, const std::vector<engine::Light*>& i_SceneLights) {
    switch (AmbientLightMode) {
    case engine::eAmbientMode::Skybox:
        o_Settings.AmbientIntensity = SkyboxMultiplier;
        break;
    case engine::eAmbientMode::Trilight:
        o_Settings.AmbientSkyColor = SkyColor;
        o_Settings.AmbientEquatorColor = EquatorColor;
        o_Settings.AmbientGroundColor = GroundColor;
        break;
    case engine::eAmbientMode::Flat:
        o_Settings.AmbientLight = AmbientColor;
        break;
    case engine::eAmbientMode::Custom:
        break;
    default:
        // Leaving before AmbientMode or any light is written keeps the scene as it was.
        return false;
    }
    // Only the values of the chosen mode were written above; those of the other modes keep what an
    // earlier theme left.
    o_Settings.AmbientMode = AmbientLightMode;

    // Done before the search, since an empty name would match a light whose object has no name.
    // The entries are removed from the theme itself, not just skipped.
    std::erase_if(m_Lights, [](const ColorScheme_Light& i_Light) { return i_Light.Name.empty(); });
    for (ColorScheme_Light& entry : m_Lights)
        if (engine::Light* light = entry.FindLight(i_SceneLights)) entry.ApplyTo(*light);
    return true;
}

void ColorScheme_Light::Reflect(engine::FieldList<ColorScheme_Light>& f) {
    using T = ColorScheme_Light;
    Fields(f)("Name", &T::Name)("Description", &T::Description)("Rotation", &T::Rotation)("Color", &T::Color)(
        "Intensity", &T::Intensity)("UseShadows", &T::UseShadows)("m_ID", &T::m_ID);
}

void ColorScheme_Lighting::Reflect(engine::FieldList<ColorScheme_Lighting>& f) {
    using T = ColorScheme_Lighting;
    Fields(f)("AmbientLightMode", &T::AmbientLightMode)("SkyboxMultiplier", &T::SkyboxMultiplier)(
        "SkyColor", &T::SkyColor)("EquatorColor", &T::EquatorColor)("GroundColor", &T::GroundColor)(
        "AmbientColor", &T::AmbientColor)("m_Lights", &T::m_Lights);
}

} // namespace QuorvelSDKSlim::ColorSchemes
