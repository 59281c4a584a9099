// The size of the network banner on a display, the rule the banner, its strip and the banner helper share.
#pragma once
#include <algorithm>
#include <cmath>

namespace ads {

/// Dots per inch of the density the banner sizes are given in.
inline constexpr float kBaseDpi = 160.0f;

/// The display's density relative to the base one; a display that reports no density (0, as desktops and
/// off-screen windows may) is taken at the base density, so the banner keeps its size in pixels.
inline float BannerDensity(float i_Dpi) { return (i_Dpi > 0.0f ? i_Dpi : kBaseDpi) / kBaseDpi; }

/// The banner's height in density-independent pixels on a display `i_ScreenHeight` pixels high: 90, 50 or 32 by
/// how tall the display is in those units.
inline float BannerHeightDp(float i_Dpi, int i_ScreenHeight) {
    const float d = BannerDensity(i_Dpi);
    const float h = float(i_ScreenHeight);
    return h > 720.0f * d ? 90.0f : h > 400.0f * d ? 50.0f : 32.0f;
}

/// The banner's height in pixels on a display `i_ScreenHeight` pixels high at `i_Dpi` dots per inch.
inline int BannerHeightPixels(float i_Dpi, int i_ScreenHeight) {
    return int(std::lround(BannerDensity(i_Dpi) * BannerHeightDp(i_Dpi, i_ScreenHeight)));
}

/// The banner's width in pixels: the 728-unit leaderboard with the tall banner, the 320-unit phone banner
/// otherwise, never wider than the display.
inline int BannerWidthPixels(float i_Dpi, int i_ScreenWidth, int i_ScreenHeight) {
    const float dp = BannerHeightDp(i_Dpi, i_ScreenHeight) >= 90.0f ? 728.0f : 320.0f;
    return std::clamp(int(std::lround(BannerDensity(i_Dpi) * dp)), 0, std::max(0, i_ScreenWidth));
}

} // namespace ads
