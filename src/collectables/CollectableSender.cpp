/*
 * Turns an amount into a series of item launches spread over a coroutine, and tracks how much has
 * been launched and how much has landed. Both senders go through StartSend, which resets the
 * counters and starts SendRoutine; each item reports back to OnItemArrived, and OnDisable settles
 * what was never launched. m_CollectableAmount must be set before StartSend and stay unchanged
 * during a send, because the split, the remainder and the completion test all read it.
 */
#include "collectables/CollectableSender.h"

#include <algorithm>

#include "collectables/CollectableManager.h"
#include "collectables/CollectableText.h"
#include "collectables/CollectableUI.h"
#include "collectables/CollectableUpdater.h"
#include "collectables/UniversalCollectableSender.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/HapticManager.h"
#include "feedback/SoundManager.h"
#include "game/Managers.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Collectable {

SendSplit CollectableSenderBase::Split(const SendBaseData& i_Data, int i_Amount) {
    SendSplit s;
    if (i_Data.IsSpecificAmount) {
        s.Count = std::max(0, i_Data.SendAmount);
    } else {
        // Integer division drops any partial item. A cost of 0 or less gives 0, which leads to the
        // single-item case below.
        const int byCost = i_Data.ItemCost > 0 ? i_Amount / i_Data.ItemCost : 0;
        s.Count = std::min(byCost, i_Data.MaxAmount);
    }
    if (s.Count > 0) {
        // An amount of 57 with cost 10 and maximum 8 gives 5 items with share 11 and rest 2. With
        // a specific count the share can be 0: 3 over 5 items gives share 0 and rest 3.
        s.Share = i_Amount / s.Count;
        s.Rest = i_Amount % s.Count;
    } else if (!i_Data.IsSpecificAmount) {
        // An amount of 7 with cost 10 would give no items, so one item carries all 7.
        s = {1, i_Amount, 0};
    }
    return s;
}

void CollectableSenderBase::StartSend(const SendAnimData& i_Data, engine::RectTransform* i_Launch,
                                      CollectableUpdater* i_Target, eCollectableType i_Type,
                                      std::function<void()> i_Callback) {
    if (m_IsSending) StopRoutine(m_Routine);
    m_SendCompleteCallback = std::move(i_Callback);
    m_Type = i_Type;
    m_SentCollectableAmount = 0;
    m_ReceivedCollectableAmount = 0;
    m_ArrivedCount = 0;
    engine::RectTransform* arrival = i_Target ? i_Target->MoveTarget() : nullptr;
    // The new id marks any earlier routine as outdated, so it cannot clear the sending flag of
    // this send.
    const int id = ++m_SendId;
    // Set before the routine starts; set afterwards, it would overwrite the cleared flag of a
    // routine that finished within the call.
    m_IsSending = true;
    m_Routine = StartRoutine(SendRoutine(i_Data, i_Launch, arrival, i_Type, id));
}

engine::Routine CollectableSenderBase::SendRoutine(SendAnimData i_Data, engine::Ref<engine::RectTransform> i_Launch,
                                                   engine::Ref<engine::RectTransform> i_Arrival,
                                                   eCollectableType i_Type, int i_Send) {
    const bool burst = i_Data.AnimMode == SendAnimData::eAnimMode::Burst;
    // Refers into i_Data, which is a by-value parameter and so lives in the coroutine frame across
    // the waits.
    const SendBaseData& base = burst ? static_cast<const SendBaseData&>(i_Data.BurstAnimMode)
                                     : static_cast<const SendBaseData&>(i_Data.LinearAnimMode);
    const SendSplit split = Split(base, m_CollectableAmount);
    // Items can land after this sender is gone, so the arrival callback holds a Ref and checks it
    // instead of capturing this.
    const engine::Ref<CollectableSenderBase> self(this);
    for (int i = 0; i < split.Count; ++i) {
        // The last item takes the rest, so the values add up to the amount: 11, 11, 11, 11 and 13
        // for 57.
        const int value = split.Share + (i == split.Count - 1 ? split.Rest : 0);
        CollectableUI* item = nullptr;
        // Checked for every item, because either rectangle may disappear during a wait.
        if (i_Launch && i_Arrival) item = CollectableUI::Take(i_Arrival.Get(), i_Launch.Get(), i_Type);
        // Counted before the launch or the credit, so if either one disables the sender, OnDisable
        // does not credit this share again.
        m_SentCollectableAmount += value;
        if (item) {
            item->Value = value;
            auto arrived = [self, value](CollectableUI*) {
                if (CollectableSenderBase* sender = self.Get()) sender->OnItemArrived(value);
            };
            if (burst)
                item->LaunchBurst(i_Data.BurstAnimMode, i_Arrival.Get(), arrived);
            else
                item->LaunchLinear(i_Data.LinearAnimMode, i_Arrival.Get(), arrived);
        } else {
            // Nothing to fly (no pool item or no counter): the share is credited where it stands, so it is not lost.
            StorageManager::Instance()->AddCollectable(i_Type, value);
            // Reported like a landing, so the received sum can still reach the total and complete
            // the send.
            OnItemArrived(value);
        }
        OnItemSent();
        // The curve is sampled at i / Count: 0, 0.2, 0.4, 0.6 and 0.8 for five items, never 1. A
        // delay of 0.1 with a curve value of 0.5 waits 0.05 seconds. The wait also follows the
        // last item, so IsSending stays true through it.
        const float wait = base.DelayBetween * base.DelayCurve.Evaluate(float(i) / float(split.Count));
        if (wait > 0.0f) co_await engine::WaitForSeconds{wait};
    }
    if (m_SendId == i_Send) m_IsSending = false;
}

void CollectableSenderBase::OnDisable() {
    if (!m_IsSending) return;
    // Disabling only the component leaves its object's routines running; the send must end here, or it would go on
    // launching the very shares credited below.
    StopRoutine(m_Routine);
    m_IsSending = false;
    // If two items of 11 out of 57 have left, 35 is credited here; the 22 in flight is left to
    // those items.
    const int rest = m_CollectableAmount - m_SentCollectableAmount;
    m_SentCollectableAmount = m_CollectableAmount;
    if (rest != 0) {
        StorageManager::Instance()->AddCollectable(m_Type, rest);
        // Counted as received, so the items still in flight can bring the sum to the total: 35 +
        // 11 + 11 = 57.
        m_ReceivedCollectableAmount += rest;
    }
}

void CollectableSenderBase::OnItemArrived(int i_Value) {
    m_ReceivedCollectableAmount += i_Value;
    // Passed before the increment, so the first landing of a send gets index 0.
    if (!SoundManager::IsInstanceNull()) SoundManager::Instance()->PlayCoinTick(m_ArrivedCount);
    ++m_ArrivedCount;
    // Kept in a local because the callback may start a new send and reset the counters before the
    // haptics are chosen.
    const bool complete = m_ReceivedCollectableAmount == m_CollectableAmount;
    if (complete && m_SendCompleteCallback) {
        // Called through a copy, since a callback that starts another send replaces the member,
        // and a std::function must not be destroyed while it runs.
        std::function<void()> callback = m_SendCompleteCallback;
        callback();
    }
    PlayHaptics(complete);
}

void CollectableSenderBase::PlayHaptics(bool i_IsComplete) {
    const HapticsData& haptics = AnimationData::Current().Haptics;
    // Landings inside the cooldown are silent, the completing one included, so a quick series does
    // not trigger a haptic for each item.
    if (!haptics.IsPlayHapticsOnReceive || m_IsHapticsCooldown) return;
    if (!Managers::IsInstanceNull())
        if (HapticManager* manager = HapticManager::Existing())
            manager->Haptic(i_IsComplete ? haptics.CompleteHaptics : haptics.ReceivedHaptics, false, true);
    m_IsHapticsCooldown = true;
    // A disabled component drops the flag at once instead of relying on the timer to clear it.
    if (!IsActiveAndEnabled()) {
        m_IsHapticsCooldown = false;
        return;
    }
    Invoke("HapticsCooldown", haptics.HapticsCooldown, [this] { m_IsHapticsCooldown = false; });
}

// ----- CollectableSender -----

void CollectableSender::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    engine::GameObject* text = i_Context.Optional(root, "Collectable Text");
    if (!text) text = i_Context.Optional(root, "Coin Text");
    if (text) {
        m_CollectableText = text->GetComponent<engine::Text>();
        // Read before ShowAmount first overwrites the text, because CounterText needs the authored
        // string each time.
        if (m_CollectableText) m_AuthoredText = m_CollectableText->GetText();
    }
    engine::GameObject* icon = i_Context.Optional(root, "Collectable Icon");
    if (!icon) icon = i_Context.Optional(root, "Coin Icon");
    if (icon) m_CollectableIcon = engine::EnsureRectTransform(icon);
}

void CollectableSender::ShowAmount(int i_Value) {
    if (engine::Text* text = m_CollectableText.Get())
        text->SetText(CounterText(i_Value, m_IsUseTextFormat, m_IsHideBigNumbers, m_TextFormat, m_AuthoredText));
}

void CollectableSender::Set(int i_Amount) {
    // Send flies whatever is stored here, so Set has to come first.
    m_CollectableAmount = i_Amount;
    ShowAmount(i_Amount);
}

void CollectableSender::Send(std::function<void()> i_Callback) {
    engine::RectTransform* launch = m_CollectableIcon.Get();
    if (!launch) launch = GetGameObject()->GetComponent<engine::RectTransform>();
    Send(launch, std::move(i_Callback));
}

void CollectableSender::Send(engine::RectTransform* i_SpawnRect, std::function<void()> i_Callback) {
    // The override needs both its flag and a target; otherwise the manager's default counter is
    // used, and the manager must exist.
    CollectableUpdater* target = m_IsOverrideTarget && m_OverrideTarget
                                     ? m_OverrideTarget.Get()
                                     : CollectableManager::Instance()->DefaultCollectableTarget(m_CollectableType);
    const SendAnimData& data =
        m_IsOverrideAnimData ? m_OverrideAnimData : AnimationData::Current().GetSendAnim(m_AnimType);
    StartSend(data, i_SpawnRect, target, m_CollectableType, std::move(i_Callback));
}

void CollectableSender::OnItemSent() {
    // The share just launched is already counted, so 57 in five items shows 46, 35, 24, 13 and 0.
    if (m_IsDecreaseSendAmount) ShowAmount(m_CollectableAmount - m_SentCollectableAmount);
}

void CollectableSender::Reflect(engine::FieldList<CollectableSender>& f) {
    using T = CollectableSender;
    Fields(f)("m_CollectableType", &T::m_CollectableType)("m_AnimType", &T::m_AnimType)("m_IsOverrideAnimData",
                                                                                        &T::m_IsOverrideAnimData)(
        "m_OverrideAnimData", &T::m_OverrideAnimData)("m_IsDecreaseSendAmount", &T::m_IsDecreaseSendAmount)(
        "m_IsUseTextFormat", &T::m_IsUseTextFormat)("m_IsHideBigNumbers", &T::m_IsHideBigNumbers);
}

// ----- UniversalCollectableSender -----

void UniversalCollectableSender::Send(eCollectableType i_Type, int i_Amount, eCollectableSendAnimType i_AnimType,
                                      engine::Vector2 i_ScreenPoint, std::function<void()> i_Callback) {
    m_CollectableAmount = i_Amount;
    engine::RectTransform* rect = engine::EnsureRectTransform(GetGameObject());
    const engine::Canvas* hud = CollectableManager::Instance()->HUDCanvas();
    const float scale = hud && hud->ScaleFactor() > 0.0f ? hud->ScaleFactor() : 1.0f;
    // Screen pixels are divided by the HUD scale: (540, 960) at 1.5 becomes (360, 640). The result
    // is an offset from this rectangle's anchor, so the anchor must sit at the screen origin for
    // the launch to match the point.
    rect->SetAnchoredPosition({i_ScreenPoint.x / scale, i_ScreenPoint.y / scale});
    StartSend(AnimationData::Current().GetSendAnim(i_AnimType), rect,
              CollectableManager::Instance()->DefaultCollectableTarget(i_Type), i_Type, std::move(i_Callback));
}

void UniversalCollectableSender::Reflect(engine::FieldList<UniversalCollectableSender>&) {}

} // namespace QuorvelSDKSlim::Collectable
