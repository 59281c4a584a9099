// What every currency counter widget shares: a text showing the amount by the counter-text rule, an icon whose scale
// animator pops on a change, and the point flying items of the counter land on.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine
class Scaler;

namespace QuorvelSDKSlim::Collectable {

class CounterWidget : public engine::Behaviour {
public:
    /// Insert the amount into the text's authored template ("{0}", "+{0}") instead of writing the bare integer.
    bool m_IsUseTextFormat = false;

    /// Stops, then starts the icon's scale animation.
    void PopAnim();
    /// Where flying items of this counter land.
    engine::RectTransform* MoveTarget() const { return m_MoveTarget.Get(); }
    engine::Text* CollectableText() const { return m_CollectableText.Get(); }
    engine::RectTransform* CollectableIcon() const { return m_CollectableIcon.Get(); }

protected:
    /// Binds the parts found below the widget, each of which may be missing: the text object (its Text, whose
    /// authored text becomes the format's template, and its scale animator), the icon (and its scale animator) and
    /// the arrival point.
    void BindParts(engine::GameObject* i_Text, engine::GameObject* i_Icon, engine::GameObject* i_MoveTarget);
    /// Shows the amount by the counter-text rule, big amounts shortened when `i_IsHideBigNumbers`; with `i_Pop` the
    /// icon pops.
    void ShowAmount(int i_Value, bool i_IsHideBigNumbers, bool i_Pop);

    engine::Ref<engine::Text> m_CollectableText;
    engine::Ref<engine::RectTransform> m_CollectableIcon;
    engine::Ref<engine::RectTransform> m_MoveTarget;
    engine::Ref<Scaler> m_TextScaler;
    engine::Ref<Scaler> m_IconScaler;
    std::string m_TextFormat;
    /// The text authored in the widget, the template of the format.
    std::string m_AuthoredText;
};

} // namespace QuorvelSDKSlim::Collectable
