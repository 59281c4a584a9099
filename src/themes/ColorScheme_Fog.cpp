// Applying and reading a theme's fog.
#include "themes/ColorScheme_Fog.h"

#include "core/ConfigFields.h"

namespace QuorvelSDKSlim::ColorSchemes {

// Copies a theme's fog into the render settings and lists its fields for reading. Colour and
// distances are written even when Enabled is false, so all four settings follow the theme.
void ColorScheme_Fog::Apply(engine::RenderSettings& o_Settings) const {
    o_Settings.Fog = Enabled;
    o_Settings.FogColor = Color;
    o_Settings.FogStartDistance = Start;
    o_Settings.FogEndDistance = End;
}

void ColorScheme_Fog::Reflect(engine::FieldList<ColorScheme_Fog>& f) {
    using T = ColorScheme_Fog;
    Fields(f)("Enabled", &T::Enabled)("Color", &T::Color)("Start", &T::Start)("End", &T::End);
}

} // namespace QuorvelSDKSlim::ColorSchemes
