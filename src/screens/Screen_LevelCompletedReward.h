// The screen after a won level: the base reward on "No Thanks" or the multiplied one for a video, the progress
// towards the next level-unlocked skin and, once that skin is complete, the skin for a video. With no skin left to
// fill it shows the cash layout.
#pragma once
#include <optional>

#include "core/ReflectFwd.h"
#include "engine/tween/Tween.h"
#include "screens/Screen_LevelCompleted.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine
class ExtendedButton_RV;
class Scaler;
namespace QuorvelSDKSlim::Shop {
struct ItemData;
}

class Screen_LevelCompletedReward : public LevelCompletedScreenBase {
public:
    /// Seconds the skin-progress fill takes.
    float m_FillDuration = 0.8f;
    float m_FillProgression = 0.0f;
    /// The level-reward item being filled and the one before it; null outside the skin flow.
    const QuorvelSDKSlim::Shop::ItemData* m_CurrentItemToFill = nullptr;
    const QuorvelSDKSlim::Shop::ItemData* m_PreviousItemToFill = nullptr;

    bool m_IsSkinFilled() const { return m_FillProgression >= 1.0f; }

    /// Progress towards a skin of required level `i_R` after the one of level `i_P`, with the stored level `i_L`
    /// already advanced past the level just won.
    static float FillProgression(int i_R, int i_P, int i_L);
    /// The whole per cent of a progress, truncated: "99%" at 0.999.
    static std::string FillText(float i_Progress);

    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnScreenOpenEnd() override;

    /// Fills towards a skin of required level `i_R` after one of level `i_P`, as far as the current level has come
    /// between the two.
    void StartFill(int i_R, int i_P);
    void showFillProgress();
    void showCash();
    void showFillComplete();
    void onFillComplete();
    void getSkinSuccessCallback();
    void loseSkinPressed();

    ExtendedButton_RV* ClaimRVExtendedButton() const { return m_ClaimRVExtendedButton.Get(); }
    ExtendedButton_RV* GetSkinButton() const { return m_GetSkinButton.Get(); }
    ExtendedButton_FadeAnim* LoseSkinButton() const { return m_LoseSkinButton.Get(); }
    engine::Image* RewardSkinFill() const { return m_RewardSkinFill.Get(); }
    engine::Image* RewardSkinSilhouette() const { return m_RewardSkinSilhouette.Get(); }
    engine::Text* FillProgressionText() const { return m_FillProgressionText.Get(); }

    static void Reflect(engine::FieldList<Screen_LevelCompletedReward>& f);

private:
    void SetShown(const engine::Ref<engine::GameObject>& i_Object, bool i_Shown);
    /// Puts the item's reward picture on the four reward images, the silhouettes tinted with its tab's colour.
    void ShowItemPicture(const QuorvelSDKSlim::Shop::ItemData& i_Item);
    void SetLayout(bool i_Titles, bool i_NewSkin, bool i_Progress, bool i_Complete, bool i_Cash);

    engine::Ref<ExtendedButton_RV> m_ClaimRVExtendedButton;
    engine::Ref<engine::Image> m_RewardSkinSilhouette;
    engine::Ref<engine::Image> m_RewardSkinFill;
    engine::Ref<engine::Image> m_RewardSkinSilhouetteComplete;
    engine::Ref<engine::Image> m_RewardSkinFillComplete;
    engine::Ref<QuorvelSDKSlim::Collectable::CollectableSender> m_RewardCoinSender;
    engine::Ref<engine::GameObject> m_TitleLevel;
    engine::Ref<engine::GameObject> m_TitleComplete;
    engine::Ref<engine::GameObject> m_TitleNewSkin;
    engine::Ref<engine::GameObject> m_CashRoot;
    engine::Ref<engine::GameObject> m_SkinFillProgressRoot;
    engine::Ref<engine::GameObject> m_SkinFillCompleteRoot;
    engine::Ref<ExtendedButton_RV> m_GetSkinButton;
    engine::Ref<ExtendedButton_FadeAnim> m_LoseSkinButton;
    engine::Ref<engine::GameObject> m_ClaimButtonParent;
    engine::Ref<engine::GameObject> m_NoThanksParent;
    engine::Ref<engine::Text> m_FillProgressionText;
    engine::Ref<Scaler> m_FillSkinScaler;
    engine::Ref<UIConfetti> m_UnlockSkinParticles;
    engine::Ref<UIConfetti> m_UnlockSkinParticlesIdle;
    engine::TweenHandle m_FillTween;
};
