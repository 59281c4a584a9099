// The legacy flying coin: a pooled rectangle that flies linearly or as a burst to the coin counter and pays its
// CoinCost into the coin amount when it lands.
#pragma once
#include <functional>

#include "config/EarnObjectUIAnimData.h"
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace QuorvelSDKSlim::Animation {

class EarnObjectUI : public engine::Behaviour {
public:
    using MoveCompleteCallback = std::function<void(EarnObjectUI*)>;

    engine::RectTransform* Rect() const;
    void LaunchLinear(const EarnObjectLinearData& i_Data, const engine::RectTransform* i_Target,
                      MoveCompleteCallback i_Callback);
    void LaunchBurst(const EarnObjectBurstData& i_Data, const engine::RectTransform* i_Target,
                     MoveCompleteCallback i_Callback);
    /// Stops a running flight without landing.
    void StopFlight();

    static void Reflect(engine::FieldList<EarnObjectUI>& f);

protected:
    virtual void OnMoveComplete();

    MoveCompleteCallback m_MoveCompleteCallback;
    engine::TweenHandle m_AnimSequence;
};

/// The pooled coin of the legacy path: adds CoinCost to the coin amount on landing and returns to its pool.
class EarnCoinUI : public EarnObjectUI {
public:
    int CoinCost = 0;

    static void Reflect(engine::FieldList<EarnCoinUI>& f);

protected:
    void OnMoveComplete() override;
};

} // namespace QuorvelSDKSlim::Animation
