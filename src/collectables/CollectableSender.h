// Senders split an amount into pooled items and fly them to a counter one after another; each landing credits its
// share, and the completion callback runs once the whole amount has arrived. CollectableSender shows the amount in
// its own text and launches from its icon; UniversalCollectableSender launches from any screen point.
#pragma once
#include <functional>
#include <string>

#include "config/AnimationData.h"
#include "core/ReflectFwd.h"
#include "core/eCollectableType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace QuorvelSDKSlim::Collectable {

class CollectableUI;
class CollectableUpdater;

/// How a send splits: `Count` items of `Share`, the last one carrying `Rest` more.
struct SendSplit {
    int Count = 0;
    int Share = 0;
    int Rest = 0;
};

/// The send routine, the arrival accounting and the landing haptics shared by both collectable senders.
class CollectableSenderBase : public engine::Behaviour {
public:
    /// The split of `i_Amount` under a send record: SendAmount items when IsSpecificAmount, else amount / ItemCost
    /// capped at MaxAmount (one item of the whole amount when that is 0).
    static SendSplit Split(const SendBaseData& i_Data, int i_Amount);

    int CollectableAmount() const { return m_CollectableAmount; }
    int SentAmount() const { return m_SentCollectableAmount; }
    int ReceivedAmount() const { return m_ReceivedCollectableAmount; }
    bool IsSending() const { return m_IsSending; }

    /// Stops launching; whatever was not launched yet is credited at once, so no amount is lost.
    void OnDisable() override;

protected:
    /// Starts the send routine from `i_Launch` to `i_Target`'s arrival point.
    void StartSend(const SendAnimData& i_Data, engine::RectTransform* i_Launch, CollectableUpdater* i_Target,
                   eCollectableType i_Type, std::function<void()> i_Callback);
    /// Called after each launch with the amount launched so far.
    virtual void OnItemSent() {}

    int m_CollectableAmount = 0;
    int m_ReceivedCollectableAmount = 0;
    int m_SentCollectableAmount = 0;
    int m_ArrivedCount = 0; // items of this send landed so far, for their rising ticks
    bool m_IsHapticsCooldown = false;
    std::function<void()> m_SendCompleteCallback;

private:
    engine::Routine SendRoutine(SendAnimData i_Data, engine::Ref<engine::RectTransform> i_Launch,
                                engine::Ref<engine::RectTransform> i_Arrival, eCollectableType i_Type, int i_Send);
    void OnItemArrived(int i_Value);
    void PlayHaptics(bool i_IsComplete);

    engine::RoutineHandle m_Routine;
    eCollectableType m_Type = eCollectableType::Coin;
    int m_SendId = 0;
    bool m_IsSending = false;
};

class CollectableSender : public CollectableSenderBase {
public:
    eCollectableType m_CollectableType = eCollectableType::Coin;
    eCollectableSendAnimType m_AnimType = eCollectableSendAnimType::Default;
    bool m_IsOverrideTarget = false;
    engine::Ref<CollectableUpdater> m_OverrideTarget;
    bool m_IsOverrideAnimData = false;
    SendAnimData m_OverrideAnimData;
    /// The text counts down as items leave.
    bool m_IsDecreaseSendAmount = false;
    bool m_IsUseTextFormat = false;
    bool m_IsHideBigNumbers = true;

    /// Text "Collectable Text" (else "Coin Text"), icon "Collectable Icon" (else "Coin Icon"), the launch point.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    /// Stores and shows the amount.
    void Set(int i_Amount);
    /// Flies the amount from the icon.
    void Send(std::function<void()> i_Callback);
    /// Flies the amount from a rectangle to the override target or the currency's default counter.
    void Send(engine::RectTransform* i_SpawnRect, std::function<void()> i_Callback);

    engine::Text* CollectableText() const { return m_CollectableText.Get(); }
    engine::RectTransform* CollectableIcon() const { return m_CollectableIcon.Get(); }

    static void Reflect(engine::FieldList<CollectableSender>& f);

protected:
    void OnItemSent() override;

private:
    void ShowAmount(int i_Value);

    engine::Ref<engine::Text> m_CollectableText;
    engine::Ref<engine::RectTransform> m_CollectableIcon;
    std::string m_TextFormat;
    std::string m_AuthoredText;
};

} // namespace QuorvelSDKSlim::Collectable
