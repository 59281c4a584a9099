// A labelled volume slider: a track the pointer presses or drags along, a fill up to the value, a handle at it and
// the value in percent. Every change the player makes is sent to its one handler.
#pragma once
#include <functional>
#include <string_view>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class VolumeSlider : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IDragHandler {
public:
    /// Steps of the value for keys and controller presses.
    static constexpr float kStep = 0.1f;

    /// "Title", "Track", "Fill", "Handle" and "Value" below the slider; the fill and handle are children of the
    /// track, and only the track is required.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    /// Sets the title and the value without telling anyone, then makes i_Callback the only handler.
    void Set(std::string_view i_Title, float i_Value, std::function<void(float)> i_Callback);
    float Value() const { return m_Value; }
    /// Moves to the value (clamped to 0 to 1) and tells the handler when it changed.
    void SetValue(float i_Value);
    /// One step up (positive) or down (negative).
    void Nudge(int i_Direction) { SetValue(m_Value + float(i_Direction) * kStep); }

    /// The value where the pointer is along the track.
    void OnPointerDown(engine::PointerEventData& i_EventData) override;
    void OnDrag(engine::PointerEventData& i_EventData) override;

    static void Reflect(engine::FieldList<VolumeSlider>& f);

private:
    void FollowPointer(engine::Vector2 i_ScreenPoint);
    void Show();

    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::RectTransform> m_Track;
    engine::Ref<engine::RectTransform> m_Fill;
    engine::Ref<engine::RectTransform> m_Handle;
    engine::Ref<engine::Text> m_ValueText;
    std::function<void(float)> m_OnChange;
    float m_Value = 1.0f;
};
