// The start screen's vibration button: flips the stored vibration setting and shows it.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ExtendedButton;
class ImageToggle;

class VibrationButton : public engine::Behaviour {
public:
    /// The first extended button and the first image toggle below.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Sets the button up and shows the stored setting.
    void OnEnable() override;
    void OnVibrationButtonClick();

    static void Reflect(engine::FieldList<VibrationButton>& f);

private:
    engine::Ref<ExtendedButton> m_VibrationButton;
    engine::Ref<ImageToggle> m_VibrationImageToggle;
};
