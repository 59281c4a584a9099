// How much drawing the machine is asked for: the player's quality choice, applied by the scene renderer every frame.
#pragma once

namespace engine {

struct RenderQuality {
    /// The world is drawn at this fraction of the window's pixels each way (0.5 to 1) and stretched to fill it; the
    /// canvases over it keep the full size.
    float RenderScale = 1.0f;
    /// The shadowed light's shadow map is drawn and read; off, that light lights as if nothing stood in its way.
    bool Shadows = true;
    /// Fraction of each particle system's live particles drawn (0 to 1), the same ones for their whole life; the
    /// particles themselves live on, so effects time out as they would.
    float Particles = 1.0f;
    /// Multisampling of the window's frame (1 = no anti-aliasing); 0 leaves the window as it was opened.
    int Samples = 0;

    bool operator==(const RenderQuality&) const = default;
};

} // namespace engine
