// A currency counter widget: a text, an icon that pops, and the point flying items of this counter land on.
#pragma once
#include <string>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine
class Scaler;

namespace QuorvelSDKSlim::Collectable {

class CollectableContainer : public engine::Behaviour {
public:
    /// Insert the amount into the text's authored template ("{0}", "+{0}") instead of writing the bare integer.
    bool m_IsUseTextFormat = false;
    /// With a template: shorten big amounts (10k, 1.2M).
    bool m_IsHideBigNumbers = true;

    /// Text "Collectable Text" (else "CoinText"), icon "Collectable Icon" (else "CoinIcon"), arrival point
    /// "Collectable Move Target" (else "CoinMoveTarget"), and the scale animators on the text and icon objects.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    /// Shows the amount by the counter-text rule; with `i_Pop` the icon pops.
    virtual void SetCollectableValue(int i_Value, bool i_Pop);
    /// Stops, then starts the icon's scale animation.
    void popAnim();
    /// Where flying items of this counter land.
    engine::RectTransform* MoveTarget() const { return m_MoveTarget.Get(); }
    engine::Text* CollectableText() const { return m_CollectableText.Get(); }
    engine::RectTransform* CollectableIcon() const { return m_CollectableIcon.Get(); }

    template <class T> static void ReflectContainer(engine::FieldList<T>& f);

protected:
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
