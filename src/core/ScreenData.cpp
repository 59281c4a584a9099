#include "core/ScreenData.h"

#include "engine/platform/Screen.h"

namespace {
constexpr float kDefaultDpi = 320.0f;
constexpr float kCentimetresPerInch = 2.54f;
} // namespace

void ScreenData::CalculateData() {
    m_OriginalRes = {float(engine::Screen::Width()), float(engine::Screen::Height())};
    m_OriginalDPI = engine::Screen::Dpi();
    m_ScalingVector = {1.0f, 1.0f};
    m_Scaling = (m_ScalingVector.x + m_ScalingVector.y) * 0.5f;
    // A density that is not a positive number (unknown, or a platform fault) counts as unknown.
    FinalDPI = m_OriginalDPI > 0.0f ? m_OriginalDPI / m_Scaling : kDefaultDpi;
    m_ScreenSizeInch = m_OriginalRes / FinalDPI;
    m_ScreenSizeCm = m_ScreenSizeInch * kCentimetresPerInch;
}

float ScreenData::ScreenDiagonalSizeInches() {
    CalculateData();
    return m_ScreenSizeInch.Magnitude();
}
