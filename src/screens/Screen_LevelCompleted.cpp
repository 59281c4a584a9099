/*
 * Runs the end-of-level reward flow shared by the completed screens, and the simple screen built
 * on it. Declining sends the coins, watching the video goes through the claim widget, and both
 * arrive at onClaimFinished, which closes the screen after a pause. The end of the close then
 * resets the game. SetRefs must bind the parts before OnEnable hands them their amounts and
 * callbacks.
 */
#include "screens/Screen_LevelCompleted.h"

#include <string>

#include "collectables/CollectableSender.h"
#include "config/MenuVariablesEditor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "screens/Button_ClaimMoney_RV_1.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton_FadeAnim.h"
#include "widgets/UIConfetti.h"

TweenData LevelCompletedScreenBase::m_NoThanksTween() const {
    const MenuVariablesEditor& menus = m_MenuVars();
    return {menus.TimeToShowNoThanks, menus.ShowNoThanksDuration, menus.ShowNoThanksEase, 0};
}

void LevelCompletedScreenBase::BindShared(engine::SetRefsContext& i_Context, const char* i_LevelTextName) {
    MenuScreenBase::SetRefs(i_Context);
    engine::GameObject* root = GetGameObject();
    m_LevelNumber = i_Context.Require<engine::Text>(root, i_LevelTextName);
    std::vector<UIConfetti*> confetti;
    root->GetComponentsInChildren(confetti, true);
    m_Confetti.assign(confetti.begin(), confetti.end());
    m_ClaimRV = i_Context.Require<Button_ClaimMoney_RV_1>(root, "Claim RV Button");
    m_NoThanks = i_Context.Require<ExtendedButton_FadeAnim>(root, "No Thanks Button");
    // The sender sits on the decline button's own object. It is reported when absent because
    // closing after a decline starts from its callback.
    if (m_NoThanks)
        m_CoinSender = m_NoThanks->GetGameObject()->GetComponent<QuorvelSDKSlim::Collectable::CollectableSender>();
    if (m_NoThanks && !m_CoinSender)
        i_Context.AddError("\"No Thanks Button\" of \"" + root->Name() + "\" needs a CollectableSender");
}

void LevelCompletedScreenBase::ShowLevelText() {
    if (engine::Text* text = m_LevelNumber.Get())
        text->SetText("LEVEL " + std::to_string(StorageManager::Instance()->CurrentLevel()));
}

void LevelCompletedScreenBase::PlayConfetti() {
    for (auto& c : m_Confetti)
        if (UIConfetti* confetti = c.Get()) confetti->Play();
}

// Acts on Success alone; for other results the buttons keep their state.
void LevelCompletedScreenBase::onRVButtonCallback(eRewardVideoCallResult i_Result) {
    if (i_Result == eRewardVideoCallResult::Success) SetButtonsInteractivityOff(true);
}

// Does not close the screen: that follows from onClaimFinished, the last callback given to the
// claim widget.
void LevelCompletedScreenBase::onRVClaimSuccess() {
    ResetButtonsState();
    PlayConfetti();
}

// Makes the buttons usable again, so the player can retry or decline.
void LevelCompletedScreenBase::onRVClaimFailed() { SetButtonsInteractivity(true); }

void LevelCompletedScreenBase::OnNoThanksButtonClick() {
    ResetButtonsState();
    // The close waits for the sender's callback, so the screen stays up while the coins travel.
    if (auto* sender = m_CoinSender.Get()) sender->Send([this] { onClaimFinished(); });
}

void LevelCompletedScreenBase::onClaimFinished() {
    engine::Tween::DelayedCall(
        0.5f, [this] { Close(); }, true)
        .SetTarget(this);
}

// The reset hangs on the end of closing, so it happens whichever button led to Close.
void LevelCompletedScreenBase::OnScreenCloseEnd() {
    MenuScreenBase::OnScreenCloseEnd();
    GameManager::Instance()->ResetGame();
}

void Screen_LevelCompleted::SetRefs(engine::SetRefsContext& i_Context) { BindShared(i_Context, "Level ID"); }

void Screen_LevelCompleted::OnEnable() {
    if (ExtendedButton_FadeAnim* noThanks = m_NoThanks.Get())
        noThanks->Setup(m_NoThanksTween(), [this] { OnNoThanksButtonClick(); });
    // Set before the claim widget reads it below; the decline sender gets the same base amount of
    // 90.
    m_MoneyToReceive = 90;
    if (auto* sender = m_CoinSender.Get()) sender->Set(90);
    if (Button_ClaimMoney_RV_1* claim = m_ClaimRV.Get())
        claim->Set(
            m_MoneyToReceive, [this](eRewardVideoCallResult r) { onRVButtonCallback(r); },
            [this] { onRVClaimSuccess(); }, [this] { onRVClaimFailed(); }, [this] { onClaimFinished(); });
    ShowLevelText();
    PlayConfetti();
}
