// One named theme: its lighting, fog and material sections, and whether it takes part in play.
#pragma once
#include <string>
#include <vector>

#include "core/ReflectFwd.h"
#include "themes/ColorScheme_Fog.h"
#include "themes/ColorScheme_Lighting.h"
#include "themes/ColorScheme_Materials.h"

namespace engine {
class Light;
}

namespace QuorvelSDKSlim::ColorSchemes {

enum class eThemeSection { Lighting, Fog, Materials, Custom };

/// A section kept for themes' own additions; applying it does nothing.
class ColorScheme_Custom {
public:
    void Apply() const {}
    static void Reflect(engine::FieldList<ColorScheme_Custom>& f);
};

class ColorScheme_Theme {
public:
    /// An editor tag colour.
    int ColorID = 0;
    std::string Name;
    /// The theme takes part in play; the stepping operations pass over it otherwise.
    bool UsedDuringGame = true;
    ColorScheme_Lighting Lighting;
    ColorScheme_Fog Fog;
    ColorScheme_Materials Materials;
    ColorScheme_Custom Custom;

    /// Lighting, then fog, then materials, then custom, onto the current scene (lights among `i_SceneLights`).
    /// A bad ambient mode stops it after nothing was changed, leaving fog and materials as they were; false then.
    bool Apply(engine::RenderSettings& o_Settings, const std::vector<engine::Light*>& i_SceneLights);

    static void Reflect(engine::FieldList<ColorScheme_Theme>& f);
};

} // namespace QuorvelSDKSlim::ColorSchemes
