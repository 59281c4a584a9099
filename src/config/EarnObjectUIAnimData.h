// The legacy coin-fly settings: per sender type, whether coins fly linearly or as a burst, how many coins a send
// splits into and the delay between them. The motion fields are those of the collectable send records.
#pragma once
#include "config/AnimationData.h"

namespace QuorvelSDKSlim::Animation {

/// What both legacy modes add to the motion: the coin count and the delay between launches.
template <class Motion> class EarnObjectModeData : public Motion {
public:
    /// At least 1: the amount is divided by it.
    int CoinsNumber = 10;
    /// Seconds, times DelayBetweenCoinsCurve at i / CoinsNumber.
    float DelayBetweenCoins = 0.05f;
    FloatCurve DelayBetweenCoinsCurve = Collectable::ConstantOneCurve();

    static void Reflect(engine::FieldList<EarnObjectModeData>& f);
};

using EarnObjectLinearData = EarnObjectModeData<Collectable::SendLinearData>;
using EarnObjectBurstData = EarnObjectModeData<Collectable::SendBurstData>;
template <> void EarnObjectLinearData::Reflect(engine::FieldList<EarnObjectLinearData>& f);
template <> void EarnObjectBurstData::Reflect(engine::FieldList<EarnObjectBurstData>& f);

class EarnObjectUIAnimData {
public:
    eEarnObjectSpawnMode SpawnMode = eEarnObjectSpawnMode::Linear;
    EarnObjectLinearData LinearMode;
    EarnObjectBurstData BurstMode;

    static void Reflect(engine::FieldList<EarnObjectUIAnimData>& f);
};

} // namespace QuorvelSDKSlim::Animation
