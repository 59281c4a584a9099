// The settings screen's quality row: the whole row is a button that steps to the next quality preset (round to the
// first), stores it and applies it at once; its "Value" text shows the preset's name.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ExtendedButton;
namespace engine {
class Text;
}

class QualityChoice : public engine::Behaviour {
public:
    /// The first extended button below, and the text "Value".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Sets the button up and shows the stored preset.
    void OnEnable() override;
    /// Steps to the next preset.
    void OnButtonDown();
    /// Shows the stored preset's name.
    void Show();

    static void Reflect(engine::FieldList<QualityChoice>& f);

private:
    engine::Ref<ExtendedButton> m_Button;
    engine::Ref<engine::Text> m_Value;
};
