// The developer section of the game configuration: switches that read true only in a development build while
// debug mode is on, and the templates of the developer overlays they spawn.
#pragma once
#include "core/DevelopmentBuild.h"
#include "core/ReflectFwd.h"
#include "core/Vector2Int.h"
#include "engine/assets/Template.h"

class DebugVariablesEditorBase {
public:
    bool DebugMode() const { return kDevelopmentBuild && m_DebugMode; }
    bool GodMode() const { return Reads(m_GodMode); }
    bool EmulateLowFPS() const { return Reads(m_EmulateLowFPS); }
    bool ShowFPSCounter() const { return Reads(m_ShowFPSCounter); }
    bool ShowGameLoopButtons() const { return Reads(m_ShowGameLoopButtons); }
    bool ShowMediationTester() const { return Reads(m_ShowMediationTester); }

    // The developer switches are the one part of the configuration written while the game runs.
    void SetDebugMode(bool i_On) { m_DebugMode = i_On; }
    void SetGodMode(bool i_On) { m_GodMode = i_On; }
    /// Turning the emulation off restores the default target frame rate; on, the target is LowFPSValues.x.
    void SetEmulateLowFPS(bool i_On);
    void SetShowFPSCounter(bool i_On) { m_ShowFPSCounter = i_On; }
    void SetShowGameLoopButtons(bool i_On) { m_ShowGameLoopButtons = i_On; }
    void SetShowMediationTester(bool i_On) { m_ShowMediationTester = i_On; }

    /// Frames per second the low-frame-rate emulation uses (minimum, maximum).
    Vector2Int LowFPSValues;
    engine::TemplateRef ScreenOutlineDiagram;

    /// Run at the game manager's wake: creates the developer overlays whose switches read true.
    void SpawnDeveloperOverlays() const;

protected:
    bool Reads(bool i_Switch) const { return kDevelopmentBuild && m_DebugMode && i_Switch; }

    bool m_DebugMode = false;
    bool m_GodMode = false;
    bool m_EmulateLowFPS = false;
    bool m_ShowFPSCounter = false;
    engine::TemplateRef m_FPSCounterPrefab;
    bool m_ShowGameLoopButtons = false;
    engine::TemplateRef m_GameLoopButtonsPrefab;
    bool m_ShowMediationTester = false;
    engine::TemplateRef m_MediationTesterPrefab;
};

class DebugVariablesEditor : public DebugVariablesEditorBase {
public:
    static void Reflect(engine::FieldList<DebugVariablesEditor>& f);
};
