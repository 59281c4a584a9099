/*
 * Splits a coin amount over a number of pooled coins and launches them one after another from a
 * routine. SetCoins stores the amount and has to come before SendCoins, which picks the animation
 * data and target, resets the counters and starts SendRoutine. Each landing comes back through
 * OnCoinArrived, which plays the feedback and detects completion. The sent counter covers what was
 * launched or paid, the received counter what has arrived, and the send is complete when the
 * latter equals the stored amount.
 */
#include "collectables/CoinSender.h"

#include "collectables/CoinContainer.h"
#include "collectables/CollectableFlight.h"
#include "collectables/CollectableText.h"
#include "collectables/EarnObjectUI.h"
#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/HapticManager.h"
#include "feedback/SoundManager.h"
#include "game/Managers.h"
#include "game/PoolManager.h"
#include "hud/HUDManager.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::UI {

void CoinSender::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    if (engine::GameObject* text = i_Context.Optional(root, "Coin Text")) {
        m_CoinText = text->GetComponent<engine::Text>();
        // Read once at binding, before ShowAmount overwrites the text, because each later update
        // passes the authored wording to CounterText.
        if (m_CoinText) m_AuthoredText = m_CoinText->GetText();
    }
    if (engine::GameObject* icon = i_Context.Optional(root, "Coin Icon"))
        m_CoinIcon = engine::EnsureRectTransform(icon);
}

void CoinSender::ShowAmount(int i_Value) {
    if (engine::Text* text = m_CoinText.Get())
        text->SetText(Collectable::CounterText(i_Value, m_IsUseTextFormat, false, m_TextFormat, m_AuthoredText));
}

void CoinSender::SetCoins(int i_Amount) {
    m_CoinsValue = i_Amount;
    ShowAmount(i_Amount);
}

void CoinSender::SendCoins(std::function<void()> i_Callback) {
    const EarnObjectData& earn = GameConfig::Instance()->HUD.EarnObject;
    Animation::EarnObjectUIAnimData data;
    if (m_CoinSenderType == Animation::eCoinSenderType::Override) {
        data = m_EarnObjectUIAnimData;
    } else {
        // A type with no entry falls back to the default data; if that is missing too, the
        // default-constructed data stays in use.
        auto it = earn.EarnObjectUIAnimData.find(m_CoinSenderType);
        if (it != earn.EarnObjectUIAnimData.end())
            data = it->second;
        else if (const Animation::EarnObjectUIAnimData* fallback = earn.DefaultEarnObjectUIAnimData())
            data = *fallback;
    }
    // With the override on but no counter set, the target stays null: the HUD counter is not used
    // and the coins are paid without flying.
    engine::RectTransform* target = m_IsOverrideTarget && m_CoinsTarget ? m_CoinsTarget->MoveTarget() : nullptr;
    if (!target && !m_IsOverrideTarget)
        if (HUDManager* hud = HUDManager::Instance()) target = hud->DefaultCoinsTarget();
    if (m_IsSending) StopRoutine(m_Routine);
    m_SendCompleteCallback = std::move(i_Callback);
    m_SentCoinsValue = 0;
    m_ReceivedCoinsValue = 0;
    m_ArrivedCount = 0;
    m_IsSending = true;
    m_Routine = StartRoutine(SendRoutine(std::move(data), target));
}

// Both parameters are held by value, as the coroutine outlives the SendCoins call that made them.
engine::Routine CoinSender::SendRoutine(Animation::EarnObjectUIAnimData i_Data,
                                        engine::Ref<engine::RectTransform> i_Target) {
    const bool burst = i_Data.SpawnMode == Animation::eEarnObjectSpawnMode::Burst;
    const int count = std::max(1, burst ? i_Data.BurstMode.CoinsNumber : i_Data.LinearMode.CoinsNumber);
    const float delay = burst ? i_Data.BurstMode.DelayBetweenCoins : i_Data.LinearMode.DelayBetweenCoins;
    const FloatCurve& curve =
        burst ? i_Data.BurstMode.DelayBetweenCoinsCurve : i_Data.LinearMode.DelayBetweenCoinsCurve;
    const int share = m_CoinsValue / count;
    const int rest = m_CoinsValue % count;
    const engine::Ref<CoinSender> self(this);
    for (int i = 0; i < count; ++i) {
        // Integer division leaves a remainder, which the last coin takes: 17 over 5 coins gives 3,
        // 3, 3, 3 and 5, so the costs add up to the exact amount.
        const int cost = share + (i == count - 1 ? rest : 0);
        engine::GameObject* go = i_Target ? PoolManager::Instance()->DequeueObject(ePoolType::CoinUI) : nullptr;
        Animation::EarnCoinUI* coin = go ? go->GetComponent<Animation::EarnCoinUI>() : nullptr;
        // Counted before launching, so OnDisable pays out only the share this loop has not
        // reached.
        m_SentCoinsValue += cost;
        if (coin && m_CoinIcon) {
            engine::RectTransform* rect = engine::EnsureRectTransform(go);
            Collectable::ParentItem(go->GetTransform(), i_Target.Get());
            go->SetActive(true);
            Collectable::PlaceOn(rect, m_CoinIcon.Get());
            coin->CoinCost = cost;
            // The sender may be gone when the coin lands, so the callback holds a Ref and checks
            // it instead of capturing this.
            auto arrived = [self, cost](Animation::EarnObjectUI*) {
                if (CoinSender* sender = self.Get()) sender->OnCoinArrived(cost);
            };
            if (burst)
                coin->LaunchBurst(i_Data.BurstMode, i_Target.Get(), arrived);
            else
                coin->LaunchLinear(i_Data.LinearMode, i_Target.Get(), arrived);
        } else {
            if (go) PoolManager::Instance()->Queue(ePoolType::CoinUI, go);
            // Nothing to fly: the coins are paid where they stand, so none are lost.
            StorageManager::Instance()->AddCoinsAmount(cost);
            OnCoinArrived(cost);
        }
        if (m_IsDecreaseSendAmount) ShowAmount(m_CoinsValue - m_SentCoinsValue);
        // The curve input stays below 1: with 4 coins it is read at 0, 0.25, 0.5 and 0.75. A wait
        // of zero or less still yields a frame, so at most one coin leaves per frame.
        const float wait = delay * curve.Evaluate(float(i) / float(count));
        if (wait > 0.0f)
            co_await engine::WaitForSeconds{wait};
        else
            co_await engine::WaitForNextFrame{};
    }
    m_IsSending = false;
}

void CoinSender::OnDisable() {
    if (!m_IsSending) return;
    // Disabling only the component leaves its object's routines running; the send ends here so the rest credited
    // below is not launched and paid a second time.
    StopRoutine(m_Routine);
    m_IsSending = false;
    // Coins already in flight count as sent and still pay on landing, so only the unsent rest is
    // credited.
    const int rest = m_CoinsValue - m_SentCoinsValue;
    m_SentCoinsValue = m_CoinsValue;
    if (rest != 0) {
        StorageManager::Instance()->AddCoinsAmount(rest);
        m_ReceivedCoinsValue += rest;
    }
}

void CoinSender::OnCoinArrived(int i_Cost) {
    m_ReceivedCoinsValue += i_Cost;
    if (!SoundManager::IsInstanceNull()) SoundManager::Instance()->PlayCoinTick(m_ArrivedCount);
    ++m_ArrivedCount;
    const bool complete = m_ReceivedCoinsValue == m_CoinsValue;
    if (complete && m_SendCompleteCallback) {
        // Runs a copy, because the callback may start a new send, which replaces the stored
        // function while it is still running.
        std::function<void()> callback = m_SendCompleteCallback;
        callback();
    }
    const EarnObjectData& earn = GameConfig::Instance()->HUD.EarnObject;
    if (!earn.IsPlayHapticsOnReceive || m_IsHapticsCooldown) return;
    if (!Managers::IsInstanceNull())
        if (HapticManager* manager = HapticManager::Existing())
            manager->Haptic(complete ? earn.EarningCompleteHaptics : earn.ReceivedHaptics, false, true);
    // Only the timer below clears the cooldown flag, so the flag is not set on a disabled or
    // inactive component.
    if (!IsActiveAndEnabled()) return;
    m_IsHapticsCooldown = true;
    Invoke("HapticsCooldown", earn.HapticsCooldown, [this] { m_IsHapticsCooldown = false; });
}

void CoinSender::Reflect(engine::FieldList<CoinSender>& f) {
    using T = CoinSender;
    Fields(f)("m_IsUseTextFormat", &T::m_IsUseTextFormat)("m_CoinSenderType", &T::m_CoinSenderType)(
        "m_EarnObjectUIAnimData", &T::m_EarnObjectUIAnimData)("m_IsDecreaseSendAmount", &T::m_IsDecreaseSendAmount);
}

} // namespace QuorvelSDKSlim::UI
