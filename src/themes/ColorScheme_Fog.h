// A theme's fog: on or off, its colour and the distances where it starts and where it is complete.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"

namespace QuorvelSDKSlim::ColorSchemes {

class ColorScheme_Fog {
public:
    bool Enabled = true;
    engine::Color Color{0.5333334f, 0.9019608f, 1.0f, 1.0f};
    /// World units from the camera.
    float Start = 50.0f;
    float End = 200.0f;

    void Apply(engine::RenderSettings& o_Settings) const;

    static void Reflect(engine::FieldList<ColorScheme_Fog>& f);
};

} // namespace QuorvelSDKSlim::ColorSchemes
