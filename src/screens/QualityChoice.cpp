/*
 * Links the quality row to QualitySettings: a press steps the stored choice, then the text is read
 * back from it, so the row keeps no index of its own.
 */
#include "screens/QualityChoice.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Text.h"
#include "screens/QualitySettings.h"
#include "widgets/ExtendedButton.h"

void QualityChoice::SetRefs(engine::SetRefsContext& i_Context) {
    m_Button = GetGameObject()->GetComponentInChildren<ExtendedButton>(true);
    if (!m_Button) i_Context.AddError("\"" + Name() + "\" has no ExtendedButton below it");
    m_Value = i_Context.Require<engine::Text>(GetGameObject(), "Value");
}

void QualityChoice::OnEnable() {
    if (ExtendedButton* button = m_Button.Get()) button->Setup([this] { OnButtonDown(); });
    Show();
}

void QualityChoice::OnButtonDown() {
    QualitySettings::ChooseNext();
    Show();
}

void QualityChoice::Show() {
    // CurrentIndex falls back to the default for an unknown name, so the index is within the list.
    if (engine::Text* value = m_Value.Get())
        value->SetText(QualitySettings::Presets()[size_t(QualitySettings::CurrentIndex())].Name);
}
