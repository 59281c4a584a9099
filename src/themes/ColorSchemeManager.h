// The scene's colour-theme manager: applies the first playable theme when it wakes, and the next one when a level
// is loaded after a win; a retried level keeps its theme.
#pragma once
#include "core/ReflectFwd.h"
#include "core/Singleton.h"

namespace QuorvelSDKSlim::ColorSchemes {

class ColorSchemeScriptableObject;

class ColorSchemeManager : public Singleton<ColorSchemeManager> {
public:
    /// The scheme asset; the configured one (config/ColorScheme.json) unless set before the manager wakes.
    ColorSchemeScriptableObject* m_ColorScheme = nullptr;
    /// Set by a completed level; the next level load moves to the next theme.
    bool m_ShouldSetNextTheme = false;

    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

    /// ApplyNextTheme on the scheme.
    void NextTheme();

    static void Reflect(engine::FieldList<ColorSchemeManager>& f);

private:
    void onLevelCompleted();
    /// The next theme after a win; otherwise the current theme again, since the new level brought fresh lights.
    void onLevelLoaded();
};

} // namespace QuorvelSDKSlim::ColorSchemes
