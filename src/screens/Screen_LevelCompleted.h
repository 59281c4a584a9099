// The level-completed screens. The simple one pays the base reward on "No Thanks" or the multiplied one through
// the reward widget's video; both fly the coins to the counter, close 0.5 s (real time) after they landed and reset
// the game into the next level when the close fade ends.
#pragma once
#include <vector>

#include "ads/eRewardVideoCallResult.h"
#include "core/ReflectFwd.h"
#include "core/TweenData.h"
#include "menus/MenuScreenBase.h"

namespace engine {
class Text;
}
namespace QuorvelSDKSlim::Collectable {
class CollectableSender;
}
class Button_ClaimMoney_RV_1;
class ExtendedButton_FadeAnim;
class UIConfetti;

/// The handlers and parts both completed screens share.
class LevelCompletedScreenBase : public MenuScreenBase {
public:
    int m_MoneyToReceive = 90;

    /// The decline buttons' timing, built from the menus section each time it is read.
    TweenData m_NoThanksTween() const;
    /// "LEVEL " and the stored current level.
    void ShowLevelText();
    void PlayConfetti();

    void onRVButtonCallback(eRewardVideoCallResult i_Result);
    void onRVClaimSuccess();
    void onRVClaimFailed();
    void OnNoThanksButtonClick();
    void onClaimFinished();
    void OnScreenCloseEnd() override;

    Button_ClaimMoney_RV_1* ClaimRV() const { return m_ClaimRV.Get(); }
    ExtendedButton_FadeAnim* NoThanks() const { return m_NoThanks.Get(); }
    QuorvelSDKSlim::Collectable::CollectableSender* CoinSender() const { return m_CoinSender.Get(); }
    engine::Text* LevelNumber() const { return m_LevelNumber.Get(); }

protected:
    /// Binds the level text by its name, the confetti, "Claim RV Button", "No Thanks Button" and its sender.
    void BindShared(engine::SetRefsContext& i_Context, const char* i_LevelTextName);

    engine::Ref<engine::Text> m_LevelNumber;
    std::vector<engine::Ref<UIConfetti>> m_Confetti;
    engine::Ref<Button_ClaimMoney_RV_1> m_ClaimRV;
    engine::Ref<ExtendedButton_FadeAnim> m_NoThanks;
    engine::Ref<QuorvelSDKSlim::Collectable::CollectableSender> m_CoinSender;
};

class Screen_LevelCompleted : public LevelCompletedScreenBase {
public:
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;

    static void Reflect(engine::FieldList<Screen_LevelCompleted>& f);
};
