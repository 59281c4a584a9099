/*
 * Runs a claim widget in which a turning needle picks a multiplier for a coin amount and a
 * rewarded-video button claims the result. Each update maps the needle's angle to a segment and
 * the segment to a multiplier, then passes the new amount to the coin sender that the
 * configuration selects. A successful video call stores the needle's rotation; the claim puts it
 * back before recalculating, so the coins sent match that position. Owners supply the base amount
 * and their callbacks through Set.
 */
#include "screens/Button_ClaimMoney_RV_1.h"

#include <cmath>

#include "ads/eRewardVideoCallResult.h"
#include "animators/Rotator.h"
#include "animators/Scaler.h"
#include "collectables/CoinSender.h"
#include "collectables/CollectableSender.h"
#include "config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Transform.h"
#include "feedback/SoundManager.h"
#include "widgets/ExtendedButton_RV.h"

namespace {

bool UseCollectables() { return GameConfig::Instance()->HUD.IsUseCollectables; }

} // namespace

void Button_ClaimMoney_RV_1::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_ClaimRV = root->GetComponentInChildren<ExtendedButton_RV>(true);
    // The senders are looked up on the button's own object, so without the button the binding
    // stops here with an error.
    if (!m_ClaimRV) {
        i_Context.AddError("\"" + root->Name() + "\": the reward widget needs a rewarded-video button below it");
        return;
    }
    engine::GameObject* claim = m_ClaimRV->GetGameObject();
    m_MultipliedCoinSender = claim->GetComponent<QuorvelSDKSlim::Collectable::CollectableSender>();
    m_MultipliedCoinSenderLegacy = claim->GetComponent<QuorvelSDKSlim::UI::CoinSender>();
    if (engine::GameObject* arrow = i_Context.Require(root, "Reward Arrow")) {
        m_RewardArrowTransform = arrow->GetTransform();
        m_RewardArrowRotator = arrow->GetComponent<Rotator>();
        // Kept as the rest position for ClaimRewardFailed, which needs it when the needle has no
        // rotator.
        m_InitialArrowRotation = arrow->GetTransform()->LocalRotation();
    }
    if (engine::GameObject* group = i_Context.Optional(root, "Coin Group Reward"))
        m_CoinGroupScaler = group->GetComponent<Scaler>();
}

void Button_ClaimMoney_RV_1::OnEnable() {
    // Segment 0 corresponds to multiplier 2, so the two fields are reset as a pair; otherwise the
    // first comparison in CalculateMoneyToReceiveRV would be made against a stale segment.
    m_MoneyMultiplier = 2;
    m_LastMultiplierPick = 0;
    const auto& menus = GameConfig::Instance()->Menus;
    // The timing is set before the animation is started below, so the first turn already uses the
    // configured values.
    if (Rotator* rotator = m_RewardArrowRotator.Get()) {
        rotator->Duration = menus.RV_NeedleRotationDuration;
        rotator->Ease = menus.RV_NeedleRotationEase;
    }
    if (ExtendedButton_RV* claim = m_ClaimRV.Get()) {
        claim->Setup([this](eRewardVideoCallResult r) { RewardVideoButtonCallback(r); },
                     [this] { ClaimRewardSuccess(); }, [this] { ClaimRewardFailed(); }, "LevelCompleted_ClaimRV",
                     [this](bool v, eButtonInteractivityChangeReason r) { OnClaimInteractivityChanged(v, r); });
        // If the button is not interactable yet, the needle stays still until
        // OnClaimInteractivityChanged restarts it.
        if (claim->Interactable())
            if (Rotator* rotator = m_RewardArrowRotator.Get()) rotator->StartAnimation();
    }
    UpdateMoneyToReceivedRV();
}

void Button_ClaimMoney_RV_1::OnDisable() {
    // With the flag off, subscriptions outlive the disabling and last until ResetEvents is called.
    if (m_ResetEventsOnDisable) ResetEvents();
}

void Button_ClaimMoney_RV_1::Update() {
    ExtendedButton_RV* claim = m_ClaimRV.Get();
    // The amount stops following the needle only when the button is not interactable and
    // DisableVisualOnClick is set.
    if (claim && (claim->Interactable() || !claim->DisableVisualOnClick)) CalculateMoneyToReceiveRV();
}

void Button_ClaimMoney_RV_1::Set(int i_CoinAmount, std::function<void(eRewardVideoCallResult)> i_RewardVideoCallResult,
                                 std::function<void()> i_OnClaimSuccess, std::function<void()> i_OnClaimFailed,
                                 std::function<void()> i_OnClaimCompleted) {
    m_MoneyToReceive = i_CoinAmount;
    UpdateMoneyToReceivedRV();
    SetEvents(std::move(i_RewardVideoCallResult), std::move(i_OnClaimSuccess), std::move(i_OnClaimFailed),
              std::move(i_OnClaimCompleted));
}

void Button_ClaimMoney_RV_1::SetEvents(std::function<void(eRewardVideoCallResult)> i_RewardVideoCallResult,
                                       std::function<void()> i_OnClaimSuccess, std::function<void()> i_OnClaimFailed,
                                       std::function<void()> i_OnClaimCompleted) {
    // Empty functions are left out, because calling an empty std::function throws when the event
    // is raised.
    if (i_RewardVideoCallResult) m_OnRewardVideoCallback.Subscribe(this, std::move(i_RewardVideoCallResult));
    if (i_OnClaimSuccess) m_OnClaimSuccess.Subscribe(this, std::move(i_OnClaimSuccess));
    if (i_OnClaimFailed) m_OnClaimFailed.Subscribe(this, std::move(i_OnClaimFailed));
    if (i_OnClaimCompleted) m_OnClaimCompleted.Subscribe(this, std::move(i_OnClaimCompleted));
}

void Button_ClaimMoney_RV_1::SetCoins(int i_Value) {
    m_MoneyToReceive = i_Value;
    UpdateMoneyToReceivedRV();
}

void Button_ClaimMoney_RV_1::ResetEvents() {
    m_OnRewardVideoCallback.Clear();
    m_OnClaimSuccess.Clear();
    m_OnClaimFailed.Clear();
    m_OnClaimCompleted.Clear();
}

int Button_ClaimMoney_RV_1::SegmentOf(const std::vector<float>& i_MultiplierAngles, float i_Degrees) {
    // fmod keeps the sign, so these steps bring any finite angle into the range above -180 up to
    // 180: 350 becomes -10, and -190 becomes 170.
    float a = std::fmod(i_Degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    // Angles must be in descending order, each neighbouring pair bounding one segment. With 90, 30
    // and -30, an input of 350 becomes -10 and lands in segment 1; exactly 30 fits both segments
    // and goes to the first, 0. Writing i + 1 on the left keeps an empty list from underflowing,
    // and fewer than two angles give -1.
    for (size_t i = 0; i + 1 < i_MultiplierAngles.size(); ++i)
        if (i_MultiplierAngles[i + 1] <= a && a <= i_MultiplierAngles[i]) return int(i);
    return -1;
}

void Button_ClaimMoney_RV_1::CalculateMoneyToReceiveRV() {
    engine::Transform* arrow = m_RewardArrowTransform.Get();
    if (!arrow) return;
    const int pick = SegmentOf(m_MultiplierAngles, arrow->LocalEulerAngles().z);
    // Outside all segments the last multiplier stays. An unchanged segment also ends here, so the
    // tick and the scaling run once per change and not on every frame.
    if (pick < 0 || pick == m_LastMultiplierPick) return;
    // Segments count from 0 and multipliers from 2, so segment 3 gives 5.
    m_MoneyMultiplier = pick + 2;
    m_LastMultiplierPick = pick;
    if (!SoundManager::IsInstanceNull()) SoundManager::Instance()->PlayDialTick();
    UpdateMoneyToReceivedRV();
    if (Scaler* scaler = m_CoinGroupScaler.Get()) scaler->StartAnimation();
}

void Button_ClaimMoney_RV_1::UpdateMoneyToReceivedRV() {
    // The configuration alone picks the branch: if the collectable sender is absent, the legacy
    // one is not tried in its place.
    if (UseCollectables()) {
        if (auto* sender = m_MultipliedCoinSender.Get()) sender->Set(m_MoneyToReceivedRV());
    } else if (auto* legacy = m_MultipliedCoinSenderLegacy.Get()) {
        legacy->SetCoins(m_MoneyToReceivedRV());
    }
}

void Button_ClaimMoney_RV_1::OnClaimInteractivityChanged(bool i_Value, eButtonInteractivityChangeReason) {
    Rotator* rotator = m_RewardArrowRotator.Get();
    if (!rotator) return;
    if (i_Value)
        rotator->RestartAnimation();
    else
        rotator->PauseAnimation();
}

void Button_ClaimMoney_RV_1::RewardVideoButtonCallback(eRewardVideoCallResult i_Result) {
    if (i_Result == eRewardVideoCallResult::Success) {
        if (Rotator* rotator = m_RewardArrowRotator.Get()) rotator->PauseAnimation();
        // Remembered for ClaimRewardSuccess, since the needle may be turned again before the claim
        // arrives.
        if (engine::Transform* arrow = m_RewardArrowTransform.Get()) m_LastPickedAngle = arrow->LocalRotation();
    }
    m_OnRewardVideoCallback.Raise(i_Result);
}

void Button_ClaimMoney_RV_1::ClaimRewardSuccess() {
    if (Rotator* rotator = m_RewardArrowRotator.Get()) rotator->PauseAnimation();
    // Has to precede the recalculation, which reads the angle from this transform.
    if (engine::Transform* arrow = m_RewardArrowTransform.Get()) arrow->SetLocalRotation(m_LastPickedAngle);
    CalculateMoneyToReceiveRV();
    // The callback holds a Ref and not a bare this, as the coins may arrive after the widget is
    // gone; Get then gives null and nothing is raised.
    const engine::Ref<Button_ClaimMoney_RV_1> self(this);
    const std::function<void()> completed = [self] {
        if (Button_ClaimMoney_RV_1* widget = self.Get()) widget->m_OnClaimCompleted.Raise();
    };
    // m_OnClaimCompleted is raised only through the callback handed to a sender, so it depends on
    // the selected sender being present.
    if (UseCollectables()) {
        if (auto* sender = m_MultipliedCoinSender.Get()) sender->Send(completed);
    } else if (auto* legacy = m_MultipliedCoinSenderLegacy.Get()) {
        legacy->SendCoins(completed);
    }
    // Raised right after the coins are sent off, without waiting for the completed callback.
    m_OnClaimSuccess.Raise();
}

void Button_ClaimMoney_RV_1::ClaimRewardFailed() {
    ExtendedButton_RV* claim = m_ClaimRV.Get();
    Rotator* rotator = m_RewardArrowRotator.Get();
    // A button that is still interactable allows another try, so the needle goes on from where it
    // stopped. Otherwise the widget returns to segment 0 and multiplier 2, as after enabling.
    if (claim && claim->Interactable()) {
        if (rotator) rotator->ContinueAnimation();
    } else {
        m_MoneyMultiplier = 2;
        m_LastMultiplierPick = 0;
        UpdateMoneyToReceivedRV();
        // A rotator resets the needle itself; the stored rotation is used only for a needle
        // without one.
        if (rotator)
            rotator->ResetValues();
        else if (engine::Transform* arrow = m_RewardArrowTransform.Get())
            arrow->SetLocalRotation(m_InitialArrowRotation);
    }
    m_OnClaimFailed.Raise();
}
