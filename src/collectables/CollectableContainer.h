// A currency counter widget: a text, an icon that pops, and the point flying items of this counter land on.
#pragma once
#include "collectables/CounterWidget.h"
#include "core/ReflectFwd.h"

namespace QuorvelSDKSlim::Collectable {

class CollectableContainer : public CounterWidget {
public:
    /// With a template: shorten big amounts (10k, 1.2M).
    bool m_IsHideBigNumbers = true;

    /// Text "Collectable Text" (else "CoinText"), icon "Collectable Icon" (else "CoinIcon"), arrival point
    /// "Collectable Move Target" (else "CoinMoveTarget"), and the scale animators on the text and icon objects.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    /// Shows the amount by the counter-text rule; with `i_Pop` the icon pops.
    virtual void SetCollectableValue(int i_Value, bool i_Pop);

    template <class T> static void ReflectContainer(engine::FieldList<T>& f);
};

} // namespace QuorvelSDKSlim::Collectable
