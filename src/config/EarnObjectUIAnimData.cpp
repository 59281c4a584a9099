/*
 * Maps data keys to the legacy coin-fly records. Each mode is a template over a send record, and
 * its explicit specialisation lists the inherited motion fields beside the coin count and delay,
 * so one flat JSON object fills both layers. EarnObjectUIAnimData then nests the two modes under a
 * selector.
 */
#include "config/EarnObjectUIAnimData.h"

#include "core/ConfigFields.h"

namespace QuorvelSDKSlim::Animation {

// The motion fields come from the send record's list; the legacy fields are added to a list of their own type.
template <> void EarnObjectLinearData::Reflect(engine::FieldList<EarnObjectLinearData>& f) {
    using T = EarnObjectLinearData;
    using L = Collectable::SendLinearData;
    // Pointers taken through L name members of the base class; they apply to T because T derives
    // from it. The item count and delay fields of SendBaseData are not listed, so data cannot set
    // them here.
    Fields(f)("InitialSizeDeltaAmount", &L::InitialSizeDeltaAmount)(
        "InitialSizeDeltaDuration", &L::InitialSizeDeltaDuration)("InitialSizeDeltaEase", &L::InitialSizeDeltaEase)(
        "InitialMoveOffset", &L::InitialMoveOffset)("InitialMoveEase", &L::InitialMoveEase)(
        "FinalSizeDeltaAmount", &L::FinalSizeDeltaAmount)("FinalSizeDeltaDuration", &L::FinalSizeDeltaDuration)(
        "FinalSizeDeltaEase", &L::FinalSizeDeltaEase)("FinalAnimData", &L::FinalAnimData)("CoinsNumber",
                                                                                          &T::CoinsNumber, 0, 1000)(
        "DelayBetweenCoins", &T::DelayBetweenCoins)("DelayBetweenCoinsCurve", &T::DelayBetweenCoinsCurve);
}

// Needs its own specialisation because the burst motion has different members.
template <> void EarnObjectBurstData::Reflect(engine::FieldList<EarnObjectBurstData>& f) {
    using T = EarnObjectBurstData;
    using B = Collectable::SendBurstData;
    // CoinsNumber carries the range 0 to 1000, as in the linear list.
    Fields(f)("BurstRadius", &B::BurstRadius)("BurstOffset", &B::BurstOffset)("RadiusThickness", &B::RadiusThickness)(
        "IsLimitAngle", &B::IsLimitAngle)("AngleLimitMin", &B::AngleLimitMin)("AngleLimitMax", &B::AngleLimitMax)(
        "BurstDuration", &B::BurstDuration)("BurstSizeDeltaAmount", &B::BurstSizeDeltaAmount)(
        "BurstMoveEase", &B::BurstMoveEase)("BurstSizeDeltaEase", &B::BurstSizeDeltaEase)(
        "WaitSizeDeltaAmount", &B::WaitSizeDeltaAmount)("WaitSizeDeltaEase", &B::WaitSizeDeltaEase)(
        "WaitSizeDeltaDuration", &B::WaitSizeDeltaDuration)("FinalAnimData",
                                                            &B::FinalAnimData)("CoinsNumber", &T::CoinsNumber, 0, 1000)(
        "DelayBetweenCoins", &T::DelayBetweenCoins)("DelayBetweenCoinsCurve", &T::DelayBetweenCoinsCurve);
}

void EarnObjectUIAnimData::Reflect(engine::FieldList<EarnObjectUIAnimData>& f) {
    // Both modes are listed whatever SpawnMode says, so data can hold settings for the one not
    // selected.
    Fields(f)("SpawnMode", &EarnObjectUIAnimData::SpawnMode)("LinearMode", &EarnObjectUIAnimData::LinearMode)(
        "BurstMode", &EarnObjectUIAnimData::BurstMode);
}

} // namespace QuorvelSDKSlim::Animation
