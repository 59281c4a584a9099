/*
 * Flies an earned object's rectangle to a target and reports its arrival once. A launch ends the
 * running flight, stores the callback and starts a linear or burst sequence whose completion calls
 * OnMoveComplete. For a coin, arrival also credits the stored balance and returns the object to
 * its pool. The remaining code binds the animation settings to their configuration names and finds
 * the default set.
 */
#include "currency/EarnObjectUI.h"

#include "core/HUDVariablesEditor.h"

#include "core/ConfigFields.h"
#include "core/PoolManager.h"
#include "currency/CollectableFlight.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Animation {

// The motion fields come from the send record's list; the legacy fields are added to a list of their own type.
template <> void EarnObjectLinearData::Reflect(engine::FieldList<EarnObjectLinearData>& f) {
    using T = EarnObjectLinearData;
    using L = Collectable::SendLinearData;
    // The motion members are named through the send record and the coin count and delays through
    // the derived type, yet all land in one flat list, so the configuration needs no nested object
    // for the inherited part.
    Fields(f)("InitialSizeDeltaAmount", &L::InitialSizeDeltaAmount)(
        "InitialSizeDeltaDuration", &L::InitialSizeDeltaDuration)("InitialSizeDeltaEase", &L::InitialSizeDeltaEase)(
        "InitialMoveOffset", &L::InitialMoveOffset)("InitialMoveEase", &L::InitialMoveEase)(
        "FinalSizeDeltaAmount", &L::FinalSizeDeltaAmount)("FinalSizeDeltaDuration", &L::FinalSizeDeltaDuration)(
        "FinalSizeDeltaEase", &L::FinalSizeDeltaEase)("FinalAnimData", &L::FinalAnimData)(
        "CoinsNumber", &T::CoinsNumber)("DelayBetweenCoins", &T::DelayBetweenCoins)("DelayBetweenCoinsCurve",
                                                                                    &T::DelayBetweenCoinsCurve);
}

template <> void EarnObjectBurstData::Reflect(engine::FieldList<EarnObjectBurstData>& f) {
    using T = EarnObjectBurstData;
    using B = Collectable::SendBurstData;
    Fields(f)("BurstRadius", &B::BurstRadius)("BurstOffset", &B::BurstOffset)("RadiusThickness", &B::RadiusThickness)(
        "IsLimitAngle", &B::IsLimitAngle)("AngleLimitMin", &B::AngleLimitMin)("AngleLimitMax", &B::AngleLimitMax)(
        "BurstDuration", &B::BurstDuration)("BurstSizeDeltaAmount", &B::BurstSizeDeltaAmount)(
        "BurstMoveEase", &B::BurstMoveEase)("BurstSizeDeltaEase", &B::BurstSizeDeltaEase)(
        "WaitSizeDeltaAmount", &B::WaitSizeDeltaAmount)("WaitSizeDeltaEase", &B::WaitSizeDeltaEase)(
        "WaitSizeDeltaDuration", &B::WaitSizeDeltaDuration)("FinalAnimData", &B::FinalAnimData)(
        "CoinsNumber", &T::CoinsNumber)("DelayBetweenCoins", &T::DelayBetweenCoins)("DelayBetweenCoinsCurve",
                                                                                    &T::DelayBetweenCoinsCurve);
}

// Both mode records are listed whatever SpawnMode holds, so switching the mode keeps the settings
// of the other.
void EarnObjectUIAnimData::Reflect(engine::FieldList<EarnObjectUIAnimData>& f) {
    Fields(f)("SpawnMode", &EarnObjectUIAnimData::SpawnMode)("LinearMode", &EarnObjectUIAnimData::LinearMode)(
        "BurstMode", &EarnObjectUIAnimData::BurstMode);
}

engine::RectTransform* EarnObjectUI::Rect() const { return GetGameObject()->GetComponent<engine::RectTransform>(); }

void EarnObjectUI::LaunchLinear(const EarnObjectLinearData& i_Data, const engine::RectTransform* i_Target,
                                MoveCompleteCallback i_Callback) {
    // The old sequence has to go first, or two flights would move the same rectangle. The callback
    // of an interrupted flight is then overwritten, not called from here.
    StopFlight();
    m_MoveCompleteCallback = std::move(i_Callback);
    // The completion captures this object, so the sequence must not outlive it.
    m_AnimSequence = Collectable::LinearFlight(Rect(), i_Data, i_Target).OnComplete([this] { OnMoveComplete(); });
}

void EarnObjectUI::LaunchBurst(const EarnObjectBurstData& i_Data, const engine::RectTransform* i_Target,
                               MoveCompleteCallback i_Callback) {
    StopFlight();
    m_MoveCompleteCallback = std::move(i_Callback);
    m_AnimSequence = Collectable::BurstFlight(Rect(), i_Data, i_Target).OnComplete([this] { OnMoveComplete(); });
}

// Leaves the stored callback in place; only a new launch or an arrival replaces or clears it.
void EarnObjectUI::StopFlight() {
    m_AnimSequence.Kill();
    m_AnimSequence = {};
}

void EarnObjectUI::OnMoveComplete() {
    m_AnimSequence = {};
    // The callback is moved out and the members cleared before the call, because the callback may
    // launch this same object again; clearing afterwards would wipe the new flight's callback and
    // handle.
    MoveCompleteCallback callback = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    if (callback) callback(this);
}

// Repeats the base steps instead of calling them, since payment and pooling must come before the
// callback.
void EarnCoinUI::OnMoveComplete() {
    StorageManager* store = StorageManager::Instance();
    // The coin pays on arrival, not at launch: a balance of 120 with a CoinCost of 5 becomes 125.
    store->SetCoinsAmount(store->CoinsAmount() + CoinCost);
    m_AnimSequence = {};
    MoveCompleteCallback callback = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    // The object is queued with its handle and callback already cleared, so its next user inherits
    // neither. The callback therefore receives a coin that has already been handed back to the
    // pool.
    PoolManager::Instance()->Queue(ePoolType::CoinUI, GetGameObject());
    if (callback) callback(this);
}

void EarnObjectUI::Reflect(engine::FieldList<EarnObjectUI>&) {}
void EarnCoinUI::Reflect(engine::FieldList<EarnCoinUI>&) {}

} // namespace QuorvelSDKSlim::Animation

// Null when the configuration has no default entry, so callers must check. The pointer refers into
// the map and lasts only as long as that entry.
const QuorvelSDKSlim::Animation::EarnObjectUIAnimData* EarnObjectData::DefaultEarnObjectUIAnimData() const {
    auto it = EarnObjectUIAnimData.find(QuorvelSDKSlim::Animation::eCoinSenderType::Default);
    return it == EarnObjectUIAnimData.end() ? nullptr : &it->second;
}
