/*
 * A press or drag becomes a fraction of the track's width and goes through SetValue, which rounds,
 * stores, redraws and calls the handler. Set stores a starting value without that call. Both end
 * in Show, which copies m_Value to the anchors and the percent text.
 */
#include "widgets/VolumeSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void VolumeSlider::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_Title = i_Context.Optional<engine::Text>(root, "Title");
    m_Track = i_Context.Require<engine::RectTransform>(root, "Track");
    m_Fill = i_Context.Optional<engine::RectTransform>(root, "Fill");
    m_Handle = i_Context.Optional<engine::RectTransform>(root, "Handle");
    m_ValueText = i_Context.Optional<engine::Text>(root, "Value");
    Show();
}

void VolumeSlider::Set(std::string_view i_Title, float i_Value, std::function<void(float)> i_Callback) {
    if (engine::Text* title = m_Title.Get()) title->SetText(i_Title);
    // NaN or infinity becomes full volume here, while SetValue ignores it. Nothing is rounded, so
    // 0.333 is kept and shown as 33%.
    m_Value = std::isfinite(i_Value) ? std::clamp(i_Value, 0.0f, 1.0f) : 1.0f;
    m_OnChange = std::move(i_Callback);
    Show();
}

void VolumeSlider::SetValue(float i_Value) {
    if (!std::isfinite(i_Value)) return;
    // Steps land on whole percents, so ten nudges up from 0 reach 1 exactly.
    const float value = std::round(std::clamp(i_Value, 0.0f, 1.0f) * 100.0f) / 100.0f;
    // Pointer moves within one percent stop here: from 0.42, an input of 0.424 rounds back to 0.42
    // and the handler stays quiet.
    if (value == m_Value) return;
    m_Value = value;
    Show();
    if (m_OnChange) m_OnChange(m_Value);
}

void VolumeSlider::OnPointerDown(engine::PointerEventData& i_EventData) { FollowPointer(i_EventData.Position); }

void VolumeSlider::OnDrag(engine::PointerEventData& i_EventData) { FollowPointer(i_EventData.Position); }

void VolumeSlider::FollowPointer(engine::Vector2 i_ScreenPoint) {
    engine::RectTransform* track = m_Track.Get();
    engine::Vector2 local;
    if (!track || !track->ScreenPointToLocalPoint(i_ScreenPoint, nullptr, local)) return;
    const engine::Rect rect = track->GetRect();
    if (rect.width <= 0.0f) return;
    // Subtracting rect.x measures from the track's left edge: with x -100 and width 200, a local
    // 50 gives 0.75. Past the ends the result leaves 0 to 1 and SetValue clamps it.
    SetValue((local.x - rect.x) / rect.width);
}

void VolumeSlider::Show() {
    if (engine::RectTransform* fill = m_Fill.Get()) fill->SetAnchorMax({m_Value, fill->AnchorMax().y});
    if (engine::RectTransform* handle = m_Handle.Get()) {
        handle->SetAnchorMin({m_Value, handle->AnchorMin().y});
        handle->SetAnchorMax({m_Value, handle->AnchorMax().y});
    }
    if (engine::Text* text = m_ValueText.Get()) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%d%%", int(std::lround(m_Value * 100.0f)));
        text->SetText(buffer);
    }
}
