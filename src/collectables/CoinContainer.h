// The coin-only counter widget: a text that never shortens numbers, an icon that pops and the coins' arrival point.
#pragma once
#include "collectables/CounterWidget.h"
#include "core/ReflectFwd.h"

namespace QuorvelSDKSlim::UI {

class CoinContainer : public Collectable::CounterWidget {
public:
    /// Binds "CoinText", "CoinIcon", "CoinMoveTarget" and the scale animators on the text and icon objects.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Shows the amount (in the authored template when m_IsUseTextFormat); with `i_Pop` the icon pops.
    virtual void SetCoins(int i_Value, bool i_Pop);
};

/// The coin counter that follows the store: every coin change shows at once, popping the icon when asked.
class CoinUpdater : public CoinContainer {
public:
    bool AutoPopAnimation = true;

    void OnEnable() override;
    void OnDisable() override;
    void CoinsChanged(int i_Value);

    static void Reflect(engine::FieldList<CoinUpdater>& f);
};

} // namespace QuorvelSDKSlim::UI
