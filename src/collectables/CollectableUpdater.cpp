/*
 * While enabled, the counter listens for store changes, writes the final amount at once and starts
 * a coroutine that spawns the burst items over time. A new change stops the previous burst, and an
 * id for each run tells whether the one recorded as running is still current.
 */
#include "collectables/CollectableUpdater.h"

#include <cstdlib>

#include "collectables/CollectableFlight.h"
#include "collectables/CollectableUI.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Collectable {

void CollectableUpdater::OnEnable() {
    StorageManagerBase::OnCollectableAmountChanged.Subscribe(this, &CollectableUpdater::OnCollectableAmountChanged);
    SetCollectableValue(StorageManager::Instance()->GetCollectable(m_CollectableType), false);
}

void CollectableUpdater::OnDisable() {
    StorageManagerBase::OnCollectableAmountChanged.Unsubscribe(this, &CollectableUpdater::OnCollectableAmountChanged);
    // A disabled counter shows nothing arriving: its burst stops with it, even while its object stays active.
    if (m_RunningRoutineId != 0) StopRoutine(m_ReceiveRoutine);
    m_RunningRoutineId = 0;
}

// The sign is kept: -30 gives 0 under OnIncreaseAmount and -30 under OnDecreaseAmount or Both.
int CollectableUpdater::ShownAmount(eShowMode i_Mode, int i_Earned) {
    switch (i_Mode) {
    case eShowMode::OnIncreaseAmount:
        return i_Earned > 0 ? i_Earned : 0;
    case eShowMode::OnDecreaseAmount:
        return i_Earned < 0 ? i_Earned : 0;
    case eShowMode::Both:
        return i_Earned;
    case eShowMode::None:
        break;
    }
    return 0;
}

bool CollectableUpdater::IsReceiving() const { return m_RunningRoutineId != 0; }

void CollectableUpdater::OnCollectableAmountChanged(eCollectableType i_Type, int i_Earned, int i_Result) {
    if (i_Type != m_CollectableType) return;
    const ReceiveAnimData& configured = AnimationData::Current().GetReceiveAnim(m_ReceiverType);
    SetCollectableValue(i_Result, configured.IsPunchIconScale);
    const int shown = ShownAmount(configured.ShowMode, i_Earned);
    if (m_RunningRoutineId != 0) StopRoutine(m_ReceiveRoutine);
    m_RunningRoutineId = 0;
    // The override replaces just the burst settings; the pop and ShowMode above come from the
    // configured record.
    const ReceiveAnimData& data = m_IsOverrideAnimData ? m_OverrideAnimData : configured;
    const bool increase = shown > 0;
    const int id = ++m_ReceiveRoutineId;
    // Set before StartRoutine, since the routine may run to its end inside that call and clear the
    // id; setting it afterwards would then leave IsReceiving stuck at true.
    m_RunningRoutineId = id;
    m_ReceiveRoutine =
        StartRoutine(ReceiveRoutine(increase ? data.IncreaseAnimMode : data.DecreaseAnimMode, std::abs(shown)));
}

// i_Data is a copy because the coroutine can outlive the caller's reference.
engine::Routine CollectableUpdater::ReceiveRoutine(ReceiveBurstData i_Data, int i_Amount) {
    const int id = m_ReceiveRoutineId;
    const int count = ReceiveItemCount(i_Amount, i_Data.ItemCost, i_Data.MaxAmount);
    for (int i = 0; i < count; ++i) {
        if (engine::RectTransform* point = m_MoveTarget.Get())
            if (CollectableUI* item = CollectableUI::Take(point, point, m_CollectableType))
                item->PlayReceiveBurst(i_Data);
        // With a count of 4 the curve is read at 0, 0.25, 0.5 and 0.75. A wait of zero or less
        // spawns the next item without suspending.
        const float wait = i_Data.DelayBetween * i_Data.DelayCurve.Evaluate(float(i) / float(count));
        if (wait > 0.0f) co_await engine::WaitForSeconds{wait};
    }
    if (m_RunningRoutineId == id) m_RunningRoutineId = 0;
}

} // namespace QuorvelSDKSlim::Collectable
