// A counter that follows the stored amount of one currency: it shows each change at once and plays a receive burst
// of items around its arrival point.
#pragma once
#include "collectables/CollectableContainer.h"
#include "config/AnimationData.h"
#include "core/eCollectableType.h"
#include "engine/core/Routine.h"

namespace QuorvelSDKSlim::Collectable {

class CollectableUpdater : public CollectableContainer {
public:
    eCollectableType m_CollectableType = eCollectableType::Coin;
    eCollectableReceiveAnimType m_ReceiverType = eCollectableReceiveAnimType::Default;
    bool m_IsOverrideAnimData = false;
    ReceiveAnimData m_OverrideAnimData;

    eCollectableType CollectableType() const { return m_CollectableType; }

    /// Follows the store's changes and shows the stored amount without a pop.
    void OnEnable() override;
    void OnDisable() override;

    /// A change of a currency: see the receive rules of the counter.
    void OnCollectableAmountChanged(eCollectableType i_Type, int i_Earned, int i_Result);
    /// The amount shown by the receive burst for an earned amount under a show mode.
    static int ShownAmount(eShowMode i_Mode, int i_Earned);
    /// Whether a receive routine of this counter is still spawning items.
    bool IsReceiving() const;

    static void Reflect(engine::FieldList<CollectableUpdater>& f);

private:
    engine::Routine ReceiveRoutine(ReceiveBurstData i_Data, int i_Amount);

    engine::RoutineHandle m_ReceiveRoutine;
    int m_ReceiveRoutineId = 0;
    int m_RunningRoutineId = 0;
};

} // namespace QuorvelSDKSlim::Collectable
