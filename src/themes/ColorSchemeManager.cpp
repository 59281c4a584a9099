// The colour-theme manager's wake and its answers to the level events.
#include "themes/ColorSchemeManager.h"

#include "core/ConfigFields.h"
#include "game/GameManagerBase.h"
#include "themes/ColorSchemeScriptableObject.h"

namespace QuorvelSDKSlim::ColorSchemes {

void ColorSchemeManager::OnAwakeEvent() {
    if (!m_ColorScheme) m_ColorScheme = ColorSchemeScriptableObject::Instance();
    m_ColorScheme->ApplyFirstTheme();
}

void ColorSchemeManager::OnEnable() {
    GameManagerBase::OnLevelCompleted.Subscribe(this, &ColorSchemeManager::onLevelCompleted);
    GameManagerBase::OnLevelLoaded.Subscribe(this, &ColorSchemeManager::onLevelLoaded);
}

void ColorSchemeManager::OnDisable() {
    GameManagerBase::OnLevelCompleted.Unsubscribe(this, &ColorSchemeManager::onLevelCompleted);
    GameManagerBase::OnLevelLoaded.Unsubscribe(this, &ColorSchemeManager::onLevelLoaded);
}

void ColorSchemeManager::NextTheme() {
    if (m_ColorScheme) m_ColorScheme->ApplyNextTheme();
}

void ColorSchemeManager::onLevelCompleted() { m_ShouldSetNextTheme = true; }

void ColorSchemeManager::onLevelLoaded() {
    if (!m_ColorScheme) return;
    if (m_ShouldSetNextTheme) {
        m_ShouldSetNextTheme = false;
        m_ColorScheme->ApplyNextTheme();
        return;
    }
    // Each level brings its own lights, made afresh with their template's look: give them the current theme.
    m_ColorScheme->ReapplySelectedTheme();
}

void ColorSchemeManager::Reflect(engine::FieldList<ColorSchemeManager>& f) {
    Fields(f)("DontDestroyLoad", &ColorSchemeManager::DontDestroyLoad);
}

} // namespace QuorvelSDKSlim::ColorSchemes
