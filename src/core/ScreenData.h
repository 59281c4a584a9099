// The display's physical size: its pixel size and density turned into inches and centimetres, so touch input
// measures in the same units on every device.
#pragma once
#include "engine/core/Math.h"

class ScreenData {
public:
    /// Pixels per inch the measurements use: the reported density, or 320 when the platform reports none.
    float FinalDPI = 320.0f;

    /// Reads the display's size and density and derives the rest.
    void CalculateData();
    /// Width and height in inches, as last calculated.
    engine::Vector2 ScreenSizeInch() const { return m_ScreenSizeInch; }
    /// Recalculates, then the diagonal in inches.
    float ScreenDiagonalSizeInches();

    engine::Vector2 OriginalRes() const { return m_OriginalRes; }
    float OriginalDPI() const { return m_OriginalDPI; }
    engine::Vector2 ScreenSizeCm() const { return m_ScreenSizeCm; }

private:
    engine::Vector2 m_OriginalRes;
    float m_OriginalDPI = 0.0f;
    engine::Vector2 m_ScreenSizeInch;
    engine::Vector2 m_ScreenSizeCm;
    engine::Vector2 m_ScalingVector{1.0f, 1.0f};
    float m_Scaling = 1.0f;
};
