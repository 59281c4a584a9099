/*
 * Flies a rectangle to a target and reports the landing once through a stored callback. A launch
 * ends the flight before it, and the sequence's completion calls the virtual OnMoveComplete, so
 * the coin version can pay and return to its pool while the base version only reports.
 */
#include "collectables/EarnObjectUI.h"

#include "config/HUDVariablesEditor.h"

#include "collectables/CollectableFlight.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/PoolManager.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Animation {

engine::RectTransform* EarnObjectUI::Rect() const { return GetGameObject()->GetComponent<engine::RectTransform>(); }

void EarnObjectUI::LaunchLinear(const EarnObjectLinearData& i_Data, const engine::RectTransform* i_Target,
                                MoveCompleteCallback i_Callback) {
    StopFlight();
    m_MoveCompleteCallback = std::move(i_Callback);
    m_AnimSequence = Collectable::LinearFlight(Rect(), i_Data, i_Target).OnComplete([this] { OnMoveComplete(); });
}

void EarnObjectUI::LaunchBurst(const EarnObjectBurstData& i_Data, const engine::RectTransform* i_Target,
                               MoveCompleteCallback i_Callback) {
    StopFlight();
    m_MoveCompleteCallback = std::move(i_Callback);
    m_AnimSequence = Collectable::BurstFlight(Rect(), i_Data, i_Target).OnComplete([this] { OnMoveComplete(); });
}

void EarnObjectUI::StopFlight() {
    // The callback stays stored but is not run; the next launch replaces it.
    m_AnimSequence.Kill();
    m_AnimSequence = {};
}

void EarnObjectUI::OnMoveComplete() {
    m_AnimSequence = {};
    // Taken out of the member first, so a callback that launches this object again can store a new
    // one without it being cleared afterwards.
    MoveCompleteCallback callback = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    if (callback) callback(this);
}

void EarnCoinUI::OnMoveComplete() {
    // Payment comes before the callback, which therefore runs with the coins already added and the
    // object already queued.
    StorageManager::Instance()->AddCoinsAmount(CoinCost);
    m_AnimSequence = {};
    MoveCompleteCallback callback = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    PoolManager::Instance()->Queue(ePoolType::CoinUI, GetGameObject());
    if (callback) callback(this);
}

void EarnObjectUI::Reflect(engine::FieldList<EarnObjectUI>&) {}
void EarnCoinUI::Reflect(engine::FieldList<EarnCoinUI>&) {}

} // namespace QuorvelSDKSlim::Animation

// Null when the table has no Default entry, so callers must check the result.
const QuorvelSDKSlim::Animation::EarnObjectUIAnimData* EarnObjectData::DefaultEarnObjectUIAnimData() const {
    auto it = EarnObjectUIAnimData.find(QuorvelSDKSlim::Animation::eCoinSenderType::Default);
    return it == EarnObjectUIAnimData.end() ? nullptr : &it->second;
}
