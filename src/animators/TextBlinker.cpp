/*
 * Tweens a text's colour to Final and writes Initial back on reset, both on the text Target()
 * picks.
 */
#include "animators/TextBlinker.h"

#include "animators/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void TextBlinker::SetRefs(engine::SetRefsContext&) {
    // Filling Text while only FormattedText is set would make Target() pick the wrong one.
    if (!Text && !FormattedText) Text = GetComponent<engine::Text>();
}

engine::Text* TextBlinker::Target() const {
    if (engine::Text* text = Text.Get()) return text;
    return FormattedText.Get();
}

void TextBlinker::StartAnimation() {
    AnimatorBase::StartAnimation();
    // Initial is not applied here; the tween reads the text's own colour as its start.
    Begin(ui::DOColor(Target(), Final, Duration), false);
}

void TextBlinker::ResetValues() {
    AnimatorBase::ResetValues();
    if (engine::Text* text = Target()) text->SetColor(Initial);
}
