// The currency service's sender: launches an amount from any screen point (its own rectangle is moved there first).
#pragma once
#include "collectables/CollectableSender.h"

namespace QuorvelSDKSlim::Collectable {

class UniversalCollectableSender : public CollectableSenderBase {
public:
    /// Flies the amount from the screen point (pixels) to the currency's default counter.
    void Send(eCollectableType i_Type, int i_Amount, eCollectableSendAnimType i_AnimType, engine::Vector2 i_ScreenPoint,
              std::function<void()> i_Callback);

    static void Reflect(engine::FieldList<UniversalCollectableSender>& f);
};

} // namespace QuorvelSDKSlim::Collectable
