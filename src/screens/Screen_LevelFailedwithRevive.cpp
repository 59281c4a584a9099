/*
 * Runs a countdown in which the player can take a revive or decline. OnEnable wires the buttons
 * and starts one tween that lowers m_CurrReviveDuration to zero, and OnCountdown draws the circle
 * and the number from that field. The revive button's callbacks pause, resume or kill the tween,
 * while declining and running out of time both end in GameOver.
 */
#include "screens/Screen_LevelFailedwithRevive.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "animators/Scaler.h"
#include "config/MenuVariablesEditor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton_RV.h"

TweenData Screen_LevelFailedwithRevive::m_NoThanksTween() const {
    const MenuVariablesEditor& menus = m_MenuVars();
    return {menus.TimeToShowNoThanks, menus.ShowNoThanksDuration, menus.ShowNoThanksEase, 0};
}

std::string Screen_LevelFailedwithRevive::ReviveTimeText(float i_SecondsLeft) {
    return SecondsText(std::ceil(i_SecondsLeft));
}

std::string Screen_LevelFailedwithRevive::SecondsText(float i_Seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(i_Seconds));
    return text;
}

void Screen_LevelFailedwithRevive::SetRefs(engine::SetRefsContext& i_Context) {
    MenuScreenBase::SetRefs(i_Context);
    engine::GameObject* root = GetGameObject();
    m_LevelNumber = i_Context.Require<engine::Text>(root, "Level ID");
    m_RVCircle = i_Context.Require<engine::Image>(root, "RV Circle");
    m_ReviveTime = i_Context.Require<engine::Text>(root, "Revive Time");
    // The scaler is looked for on the text's own object; without one the number changes with no
    // animation.
    if (m_ReviveTime) m_ReviveTimeScaler = m_ReviveTime->GetGameObject()->GetComponent<Scaler>();
    m_ReviveButton = i_Context.Require<ExtendedButton_RV>(root, "Revive Button");
    m_NoThanks = i_Context.Require<ExtendedButton_FadeAnim>(root, "No Thanks Button");
}

void Screen_LevelFailedwithRevive::OnEnable() {
    if (ExtendedButton_RV* revive = m_ReviveButton.Get())
        revive->Setup([this](eRewardVideoCallResult r) { RewardVideoButtonCallback(r); }, [this] { ReviveSuccess(); },
                      [this] { ReviveFailed(); }, "LevelFailedRevive_ReviveRV");
    if (ExtendedButton_FadeAnim* noThanks = m_NoThanks.Get())
        noThanks->Setup(m_NoThanksTween(), [this] { OnNoThanksButtonClick(); });
    const float total = m_MenuVars().TimeToAllowRevive;
    m_CurrReviveDuration = total;
    if (engine::Image* circle = m_RVCircle.Get()) circle->FillAmount = 1.0f;
    if (engine::Text* text = m_ReviveTime.Get()) text->SetText(SecondsText(m_CurrReviveDuration));
    // A countdown left from an earlier showing would go on writing the same field and could end
    // the level early, so it goes before the new one starts.
    m_CircleTween.Kill();
    m_CircleTween = engine::Tween::To([this] { return m_CurrReviveDuration; },
                                      [this](float v) { m_CurrReviveDuration = v; }, 0.0f, total)
                        .SetEase(engine::eEase::Linear)
                        .SetTarget(this)
                        .OnUpdate([this] { OnCountdown(); })
                        .OnComplete([this] { GameOver(); });
    if (engine::Text* level = m_LevelNumber.Get())
        level->SetText("LEVEL " + std::to_string(StorageManager::Instance()->CurrentLevel()));
}

void Screen_LevelFailedwithRevive::OnCountdown() {
    const float total = m_MenuVars().TimeToAllowRevive;
    // The circle shows the share of time left, so 4 of 10 seconds give 0.4; a total of zero gives
    // an empty circle instead of a division by zero.
    if (engine::Image* circle = m_RVCircle.Get())
        circle->FillAmount = total > 0.0f ? m_CurrReviveDuration / total : 0.0f;
    engine::Text* text = m_ReviveTime.Get();
    if (!text) return;
    const std::string shown = ReviveTimeText(m_CurrReviveDuration);
    // This runs at every tween update, but the animation starts only when the rounded text differs
    // from the one on show, about once a second. The comparison therefore has to come before
    // SetText.
    if (shown != text->GetText())
        if (Scaler* scaler = m_ReviveTimeScaler.Get()) scaler->StartAnimation();
    text->SetText(shown);
}

void Screen_LevelFailedwithRevive::RewardVideoButtonCallback(eRewardVideoCallResult i_Result) {
    // Only Success locks the buttons and holds the countdown, so time can't run out before
    // ReviveSuccess or ReviveFailed follows. With another result both stay as they are.
    if (i_Result != eRewardVideoCallResult::Success) return;
    SetButtonsInteractivityOff(true);
    m_CircleTween.Pause();
}

void Screen_LevelFailedwithRevive::ReviveSuccess() {
    // Left alive, the countdown could still reach GameOver after the level has continued.
    m_CircleTween.Kill();
    m_CircleTween = {};
    GameManager::Instance()->LevelContinue();
    Close();
}

void Screen_LevelFailedwithRevive::ReviveFailed() {
    // Goes on from the value at which it was paused, so a failed video gives no extra time.
    m_CircleTween.Play();
    SetButtonsInteractivity(true);
}

void Screen_LevelFailedwithRevive::OnNoThanksButtonClick() { GameOver(); }

void Screen_LevelFailedwithRevive::GameOver() {
    ResetButtonsState();
    GameManager::Instance()->GameOver(true);
    // After a "No Thanks" the countdown is still running; killing it keeps its completion from
    // calling GameOver a second time.
    m_CircleTween.Kill();
    m_CircleTween = {};
    Close();
}
