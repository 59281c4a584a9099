// The multiplied level reward: a swinging needle over a dial of multiplier segments and a rewarded-video button.
// While a video can be shown the needle swings and the shown amount follows the segment under it; the video pays the
// amount under the needle at the moment it started, flying the coins to the counter.
#pragma once
#include <functional>
#include <vector>

#include "ads/eRewardVideoCallResult.h"
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "widgets/eButtonInteractivityChangeReason.h"

namespace engine {
class Transform;
}
namespace QuorvelSDKSlim::Collectable {
class CollectableSender;
}
namespace QuorvelSDKSlim::UI {
class CoinSender;
}
class ExtendedButton_RV;
class Rotator;
class Scaler;

class Button_ClaimMoney_RV_1 : public engine::Behaviour {
public:
    int m_MoneyToReceive = 90;
    int m_MoneyMultiplier = 2;
    /// Bounds of the dial's segments in degrees, in descending order: segment i lies between entries i and i+1
    /// and pays i + 2 times the amount.
    std::vector<float> m_MultiplierAngles;
    int m_LastMultiplierPick = 0;
    engine::Quaternion m_LastPickedAngle;
    bool m_ResetEventsOnDisable = true;

    engine::Event<eRewardVideoCallResult> m_OnRewardVideoCallback;
    engine::Event<> m_OnClaimSuccess;
    engine::Event<> m_OnClaimFailed;
    engine::Event<> m_OnClaimCompleted;

    int m_MoneyToReceivedRV() const { return m_MoneyToReceive * m_MoneyMultiplier; }

    /// The first rewarded-video button below, its senders, the needle "Reward Arrow" with its rotator and the
    /// "Coin Group Reward" scaler.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnDisable() override;
    /// The dial follows the needle while the button is usable (or keeps its look while a video plays).
    void Update() override;

    /// Takes the base amount and the four callbacks (they add to those already there).
    void Set(int i_CoinAmount, std::function<void(eRewardVideoCallResult)> i_RewardVideoCallResult,
             std::function<void()> i_OnClaimSuccess, std::function<void()> i_OnClaimFailed,
             std::function<void()> i_OnClaimCompleted);
    void SetEvents(std::function<void(eRewardVideoCallResult)> i_RewardVideoCallResult,
                   std::function<void()> i_OnClaimSuccess, std::function<void()> i_OnClaimFailed,
                   std::function<void()> i_OnClaimCompleted);
    void SetCoins(int i_Value);
    void ResetEvents();

    /// The segment of the dial an angle (degrees, as the engine reports it) falls in; -1 outside every segment.
    static int SegmentOf(const std::vector<float>& i_MultiplierAngles, float i_Degrees);
    /// Picks the multiplier under the needle; a change refreshes the amount and pulses the coin group.
    void CalculateMoneyToReceiveRV();
    void UpdateMoneyToReceivedRV();

    void RewardVideoButtonCallback(eRewardVideoCallResult i_Result);
    void ClaimRewardSuccess();
    void ClaimRewardFailed();
    void OnClaimInteractivityChanged(bool i_Value, eButtonInteractivityChangeReason i_Reason);

    ExtendedButton_RV* ClaimRV() const { return m_ClaimRV.Get(); }
    engine::Transform* RewardArrow() const { return m_RewardArrowTransform.Get(); }
    QuorvelSDKSlim::Collectable::CollectableSender* MultipliedCoinSender() const {
        return m_MultipliedCoinSender.Get();
    }

    static void Reflect(engine::FieldList<Button_ClaimMoney_RV_1>& f);

private:
    engine::Ref<ExtendedButton_RV> m_ClaimRV;
    engine::Ref<QuorvelSDKSlim::Collectable::CollectableSender> m_MultipliedCoinSender;
    engine::Ref<QuorvelSDKSlim::UI::CoinSender> m_MultipliedCoinSenderLegacy;
    engine::Ref<engine::Transform> m_RewardArrowTransform;
    engine::Ref<Rotator> m_RewardArrowRotator;
    engine::Ref<Scaler> m_CoinGroupScaler;
    engine::Quaternion m_InitialArrowRotation;
};
