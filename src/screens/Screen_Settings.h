// The settings screen: the master volume, music and sound-effects switches with their volumes, the vibration switch
// and a close button. Closing it reopens the
// start screen with a fade and shows the HUD again.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "menus/MenuScreenBase.h"

class ToggleButton2;
class VolumeSlider;

class Screen_Settings : public MenuScreenBase {
public:
    using MenuScreenBase::Close;

    /// Binds every switch and slider below (in hierarchy order) and "CloseButton".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Sets the close button up.
    void OnEnable() override;
    /// The first showing: the first three switches get their titles, the stored states and their handlers, and the
    /// first three sliders (master, music, effects) the stored volumes.
    void Start() override;
    /// The base close, then the start screen opens with a fade and the HUD comes back; over a paused level, the
    /// pause overlay comes back instead.
    void Close() override;

    const std::vector<engine::Ref<ToggleButton2>>& Toggles() const { return m_Toggles; }
    const std::vector<engine::Ref<VolumeSlider>>& Sliders() const { return m_Sliders; }

    static void Reflect(engine::FieldList<Screen_Settings>& f);

private:
    std::vector<engine::Ref<ToggleButton2>> m_Toggles;
    std::vector<engine::Ref<VolumeSlider>> m_Sliders;
    engine::Ref<ExtendedButton> m_CloseButton;
};
