// The coin-only counter widget: a text that never shortens numbers, an icon that pops and the coins' arrival point.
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

namespace QuorvelSDKSlim::UI {

class CoinContainer : public engine::Behaviour {
public:
    bool m_IsUseTextFormat = false;

    /// Binds "CoinText", "CoinIcon", "CoinMoveTarget" and the scale animators on the text and icon objects.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Shows the amount (in the authored template when m_IsUseTextFormat); with `i_Pop` the icon pops.
    virtual void SetCoins(int i_Value, bool i_Pop);
    void PopAnim();
    engine::RectTransform* CoinMoveTarget() const { return m_CoinMoveTarget.Get(); }
    engine::Text* CoinText() const { return m_CoinText.Get(); }

protected:
    engine::Ref<engine::Text> m_CoinText;
    engine::Ref<engine::RectTransform> m_CoinIcon;
    engine::Ref<engine::RectTransform> m_CoinMoveTarget;
    engine::Ref<Scaler> m_TextScaler;
    engine::Ref<Scaler> m_IconScaler;
    std::string m_TextFormat;
    std::string m_AuthoredText;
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
