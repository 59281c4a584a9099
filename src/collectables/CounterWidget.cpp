/*
 * Gathers the optional parts of a counter, then writes amounts into its text and restarts the
 * icon's animation on request. BindParts has to run before the first ShowAmount, since unbound
 * parts are skipped without an error.
 */
#include "collectables/CounterWidget.h"

#include "animators/Scaler.h"
#include "collectables/CollectableText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace QuorvelSDKSlim::Collectable {

void CounterWidget::BindParts(engine::GameObject* i_Text, engine::GameObject* i_Icon,
                              engine::GameObject* i_MoveTarget) {
    if (i_Text) {
        m_CollectableText = i_Text->GetComponent<engine::Text>();
        m_TextScaler = i_Text->GetComponent<Scaler>();
        // Read here because ShowAmount later overwrites the text, and a template such as "+{0}"
        // would be lost with it.
        if (m_CollectableText) m_AuthoredText = m_CollectableText->GetText();
    }
    if (i_Icon) {
        m_CollectableIcon = engine::EnsureRectTransform(i_Icon);
        m_IconScaler = i_Icon->GetComponent<Scaler>();
    }
    if (i_MoveTarget) m_MoveTarget = engine::EnsureRectTransform(i_MoveTarget);
}

void CounterWidget::ShowAmount(int i_Value, bool i_IsHideBigNumbers, bool i_Pop) {
    if (engine::Text* text = m_CollectableText.Get())
        text->SetText(CounterText(i_Value, m_IsUseTextFormat, i_IsHideBigNumbers, m_TextFormat, m_AuthoredText));
    if (i_Pop) PopAnim();
}

void CounterWidget::PopAnim() {
    if (Scaler* scaler = m_IconScaler.Get()) {
        // Stopping first lets a change that arrives during a pop start it anew.
        scaler->StopAnimation();
        scaler->StartAnimation();
    }
}

} // namespace QuorvelSDKSlim::Collectable
