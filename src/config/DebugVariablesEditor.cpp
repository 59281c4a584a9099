/*
 * Applies the developer switches: picks the target frame rate and instantiates overlays whose
 * switch and template are both set.
 */
#include "config/DebugVariablesEditor.h"

#include "core/FrameRate.h"

void DebugVariablesEditorBase::SetEmulateLowFPS(bool i_On) {
    m_EmulateLowFPS = i_On;
    // Tests the gated getter, not i_On: with debug mode off, passing true still selects
    // FrameRate::kDefault.
    FrameRate::SetTarget(EmulateLowFPS() ? LowFPSValues.x : FrameRate::kDefault);
}

void DebugVariablesEditorBase::SpawnDeveloperOverlays() const {
    if (ShowFPSCounter() && m_FPSCounterPrefab.IsSet()) engine::Instantiate(m_FPSCounterPrefab);
    if (ShowGameLoopButtons() && m_GameLoopButtonsPrefab.IsSet()) engine::Instantiate(m_GameLoopButtonsPrefab);
    if (ShowMediationTester() && m_MediationTesterPrefab.IsSet()) engine::Instantiate(m_MediationTesterPrefab);
}
