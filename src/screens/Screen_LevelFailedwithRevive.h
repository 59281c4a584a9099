// The screen after a failed level that may be continued: a revive for a rewarded video while a countdown runs.
// Declining or running out of time ends the level for good; the level flow then shows the failed screen or resets.
#pragma once
#include "ads/eRewardVideoCallResult.h"
#include "core/ReflectFwd.h"
#include "core/TweenData.h"
#include "engine/tween/Tween.h"
#include "menus/MenuScreenBase.h"

namespace engine {
class Image;
class Text;
} // namespace engine
class ExtendedButton_FadeAnim;
class ExtendedButton_RV;
class Scaler;

class Screen_LevelFailedwithRevive : public MenuScreenBase {
public:
    /// Seconds left of the countdown.
    float m_CurrReviveDuration = 0.0f;

    TweenData m_NoThanksTween() const;
    /// The countdown's text for the seconds left: rounded up, as a plain number ("10", "3").
    static std::string ReviveTimeText(float i_SecondsLeft);
    /// Seconds as a plain number: "10", "7.5".
    static std::string SecondsText(float i_Seconds);

    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;

    void RewardVideoButtonCallback(eRewardVideoCallResult i_Result);
    void ReviveSuccess();
    void ReviveFailed();
    void OnNoThanksButtonClick();
    /// The level ends for good (also when the countdown runs out).
    void GameOver();

    engine::TweenHandle CircleTween() const { return m_CircleTween; }
    engine::Image* RVCircle() const { return m_RVCircle.Get(); }
    engine::Text* ReviveTime() const { return m_ReviveTime.Get(); }
    ExtendedButton_RV* ReviveButton() const { return m_ReviveButton.Get(); }
    ExtendedButton_FadeAnim* NoThanks() const { return m_NoThanks.Get(); }

    static void Reflect(engine::FieldList<Screen_LevelFailedwithRevive>& f);

private:
    void OnCountdown();

    engine::Ref<engine::Text> m_LevelNumber;
    engine::Ref<engine::Image> m_RVCircle;
    engine::TweenHandle m_CircleTween;
    engine::Ref<engine::Text> m_ReviveTime;
    engine::Ref<Scaler> m_ReviveTimeScaler;
    engine::Ref<ExtendedButton_RV> m_ReviveButton;
    engine::Ref<ExtendedButton_FadeAnim> m_NoThanks;
};
