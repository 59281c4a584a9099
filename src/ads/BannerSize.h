// The height of the network banner on a display, the rule the banner strip and the banner helper share.
#pragma once
#include <cmath>

namespace ads {

/// Dots per inch of the density the banner sizes are given in.
inline constexpr float kBaseDpi = 160.0f;

/// The banner's height in pixels on a display `i_ScreenHeight` pixels high at `i_Dpi` dots per inch: 90, 50 or 32
/// density-independent pixels by how tall the display is in those units. A display that reports no density (0, as
/// desktops and off-screen windows may) is taken at the base density, so the banner keeps its size in pixels.
inline int BannerHeightPixels(float i_Dpi, int i_ScreenHeight) {
    const float d = (i_Dpi > 0.0f ? i_Dpi : kBaseDpi) / kBaseDpi;
    const float h = float(i_ScreenHeight);
    const float b = h > 720.0f * d ? 90.0f : h > 400.0f * d ? 50.0f : 32.0f;
    return int(std::lround(d * b));
}

} // namespace ads
