// The start screen's settings button: closes the start screen, opens the settings screen and hides the HUD.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ExtendedButton;

class SettingsButton : public engine::Behaviour {
public:
    /// The first extended button below.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnSettingsButtonDown();

    static void Reflect(engine::FieldList<SettingsButton>& f);

private:
    engine::Ref<ExtendedButton> m_SettingsButton;
};
