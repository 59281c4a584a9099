// Applying and reading one theme.
#include "themes/ColorScheme_Theme.h"

#include "core/ConfigFields.h"

namespace QuorvelSDKSlim::ColorSchemes {

bool ColorScheme_Theme::Apply(engine::RenderSettings& o_Settings, const std::vector<engine::Light*>& i_SceneLights) {
    // Lighting goes first because its result decides whether the rest runs: a refusal returns
    // before the shared materials, which other objects draw with, are written.
    if (!Lighting.Apply(o_Settings, i_SceneLights)) return false;
    Fog.Apply(o_Settings);
    Materials.Apply();
    Custom.Apply();
    return true;
}

// Registers no fields, so reflection finds no data in this section.
void ColorScheme_Custom::Reflect(engine::FieldList<ColorScheme_Custom>&) {}

void ColorScheme_Theme::Reflect(engine::FieldList<ColorScheme_Theme>& f) {
    using T = ColorScheme_Theme;
    Fields(f)("ColorID", &T::ColorID)("Name", &T::Name)("UsedDuringGame", &T::UsedDuringGame)("Lighting", &T::Lighting)(
        "Fog", &T::Fog)("Materials", &T::Materials)("Custom", &T::Custom);
}

} // namespace QuorvelSDKSlim::ColorSchemes
