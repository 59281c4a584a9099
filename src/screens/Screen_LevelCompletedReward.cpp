/*
 * Shows progress toward the next shop item after a level and, once it is filled, offers that item
 * for a video. OnEnable sets the progress layout and the buttons up; OnScreenOpenEnd then picks
 * the item and starts the fill, or switches to cash when there is nothing to win. When the fill
 * ends, a complete item swaps the claim and decline buttons for get and lose. SetLayout is the one
 * place that decides which parts are visible. The shared base supplies the coin payout, the
 * delayed close and the game reset.
 */
#include "screens/Screen_LevelCompletedReward.h"

#include <cmath>
#include <string>

#include "animators/Scaler.h"
#include "collectables/CollectableSender.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Button_ClaimMoney_RV_1.h"
#include "shop/ShopManager.h"
#include "shop/ShopsData.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton_RV.h"
#include "widgets/UIConfetti.h"

// Gives the share of the way from level i_P to i_R covered at level i_L. With i_P 4 and i_R 8,
// level 5 gives 0, level 7 gives 1 - 2/4 = 0.5 and level 9 gives 1. The + 1 means level i_R itself
// is still one step short, at 0.75.
float Screen_LevelCompletedReward::FillProgression(int i_R, int i_P, int i_L) {
    const int left = i_R - i_L + 1;
    const float span = float(i_R) - float(i_P);
    // A skin whose level equals the previous one's has no span to fill: it counts as complete once reached.
    if (span == 0.0f) return left <= 0 ? 1.0f : 0.0f;
    return 1.0f - float(left) / span;
}

// Cuts the fraction off instead of rounding, so 0.999 reads "99%" and "100%" does not appear
// before the fill is full.
std::string Screen_LevelCompletedReward::FillText(float i_Progress) {
    return std::to_string(int(std::trunc(i_Progress * 100.0f))) + "%";
}

void Screen_LevelCompletedReward::SetRefs(engine::SetRefsContext& i_Context) {
    BindShared(i_Context, "Title Level");
    engine::GameObject* root = GetGameObject();
    if (Button_ClaimMoney_RV_1* claim = m_ClaimRV.Get()) {
        // The parent objects are kept so that SetLayout can show and hide the buttons as a whole.
        m_ClaimButtonParent = claim->GetGameObject();
        m_ClaimRVExtendedButton = claim->GetGameObject()->GetComponentInChildren<ExtendedButton_RV>(true);
    }
    if (ExtendedButton_FadeAnim* noThanks = m_NoThanks.Get()) m_NoThanksParent = noThanks->GetGameObject();
    m_RewardSkinSilhouette = i_Context.Require<engine::Image>(root, "Reward Skin Silhouette");
    m_RewardSkinFill = i_Context.Require<engine::Image>(root, "Reward Skin Fill");
    m_RewardSkinSilhouetteComplete = i_Context.Require<engine::Image>(root, "Reward Skin Silhouette Complete");
    m_RewardSkinFillComplete = i_Context.Require<engine::Image>(root, "Reward Skin Fill Complete");
    m_RewardCoinSender = i_Context.Require<QuorvelSDKSlim::Collectable::CollectableSender>(root, "Reward Coins");
    // BindShared looks up the level text under this same name, so the object has to carry that
    // text as well as act as a title.
    m_TitleLevel = i_Context.Require(root, "Title Level");
    m_TitleComplete = i_Context.Require(root, "Title Complete");
    m_TitleNewSkin = i_Context.Require(root, "Title New Skin");
    m_CashRoot = i_Context.Require(root, "Cash Root");
    m_SkinFillProgressRoot = i_Context.Require(root, "Skin Fill Progress Root");
    m_SkinFillCompleteRoot = i_Context.Require(root, "Skin Fill Complete Root");
    m_GetSkinButton = i_Context.Require<ExtendedButton_RV>(root, "Get Skin Button");
    m_LoseSkinButton = i_Context.Require<ExtendedButton_FadeAnim>(root, "Lose Skin Button");
    m_FillProgressionText = i_Context.Require<engine::Text>(root, "Fill Progression Text");
    if (m_RewardSkinSilhouetteComplete)
        m_FillSkinScaler = m_RewardSkinSilhouetteComplete->GetGameObject()->GetComponent<Scaler>();
    m_UnlockSkinParticles = i_Context.Optional<UIConfetti>(root, "Unlock Skin Particles");
    m_UnlockSkinParticlesIdle = i_Context.Optional<UIConfetti>(root, "Unlock Skin Particles Idle");
}

void Screen_LevelCompletedReward::OnEnable() {
    // The layout comes first: hiding a button left shown by the last opening resets it, which would undo its set-up.
    showFillProgress();
    if (ExtendedButton_RV* getSkin = m_GetSkinButton.Get())
        getSkin->Setup([this](eRewardVideoCallResult r) { onRVButtonCallback(r); },
                       [this] { getSkinSuccessCallback(); }, [this] { onRVClaimFailed(); }, "LevelCompleted_ClaimRV");
    if (ExtendedButton_FadeAnim* lose = m_LoseSkinButton.Get())
        lose->Setup(m_NoThanksTween(), [this] { loseSkinPressed(); });
    if (ExtendedButton_FadeAnim* noThanks = m_NoThanks.Get())
        noThanks->Setup(m_NoThanksTween(), [this] { OnNoThanksButtonClick(); });
    if (Button_ClaimMoney_RV_1* claim = m_ClaimRV.Get())
        claim->Set(
            m_MoneyToReceive, [this](eRewardVideoCallResult r) { onRVButtonCallback(r); },
            [this] { onRVClaimSuccess(); }, [this] { onRVClaimFailed(); }, [this] { onClaimFinished(); });
    m_MoneyToReceive = 90;
    if (auto* sender = m_CoinSender.Get()) sender->Set(m_MoneyToReceive);
    // The sender for the skin reward gets twice the base, 2 * 90 = 180, which flies when the item
    // is claimed.
    if (auto* reward = m_RewardCoinSender.Get()) reward->Set(2 * m_MoneyToReceive);
    ShowLevelText();
    PlayConfetti();
    // The fill starts only when the opening has ended, so the amount left by the last opening must
    // be cleared here.
    if (engine::Image* fill = m_RewardSkinFill.Get()) fill->FillAmount = 0.0f;
}

// The base class finishes its opening first. The item is chosen afresh at each opening, because
// levels and purchases may have changed since the last one.
void Screen_LevelCompletedReward::OnScreenOpenEnd() {
    MenuScreenBase::OnScreenOpenEnd();
    using QuorvelSDKSlim::Shop::ShopManager;
    ShopManager* shop = ShopManager::Instance();
    m_CurrentItemToFill = shop->GetCurrentItemToFill();
    m_PreviousItemToFill = shop->GetPreviousItemToFill();
    // An item the player already owns (bought in the shop before its level came) is no reward: declining it would
    // forfeit the coins for nothing, so the screen pays cash instead.
    if (!m_CurrentItemToFill || m_CurrentItemToFill->IsUnlocked()) {
        // Cleared so that an owned item is not kept as the reward of this opening.
        m_CurrentItemToFill = nullptr;
        showCash();
        return;
    }
    ShowItemPicture(*m_CurrentItemToFill);
    // Without an item before it the progress counts from level 0, where the default items sit.
    StartFill(m_CurrentItemToFill->RequiredLevel, m_PreviousItemToFill ? m_PreviousItemToFill->RequiredLevel : 0);
}

void Screen_LevelCompletedReward::ShowItemPicture(const QuorvelSDKSlim::Shop::ItemData& i_Item) {
    using QuorvelSDKSlim::Shop::ShopManager;
    // The silhouette colour depends on the item's rarity tab in the shop data.
    const engine::Color silhouette =
        ShopManager::Instance()->ShopData().ShopTabData.Get(i_Item.ItemRarity).Colors.SilhoetteColor;
    // An item without a picture keeps the authored placeholder shapes.
    if (!i_Item.RewardSprite) return;
    // The progress and complete layouts have separate images, so both pairs are dressed here and
    // the swap between them shows the same item.
    for (const auto* image : {&m_RewardSkinSilhouette, &m_RewardSkinSilhouetteComplete})
        if (engine::Image* target = image->Get()) {
            target->SetSprite(i_Item.RewardSprite);
            target->SetColor(silhouette);
        }
    for (const auto* image : {&m_RewardSkinFill, &m_RewardSkinFillComplete})
        if (engine::Image* target = image->Get()) {
            target->SetSprite(i_Item.RewardSprite);
            // White leaves the sprite's own colours untinted, in contrast to the silhouette behind
            // it.
            target->SetColor(engine::Color::White());
        }
}

void Screen_LevelCompletedReward::StartFill(int i_R, int i_P) {
    m_FillProgression = FillProgression(i_R, i_P, StorageManager::Instance()->CurrentLevel());
    // A fill still running from an earlier start would write to the same image and text, so it is
    // stopped first.
    m_FillTween.Kill();
    // The bar and the percentage come from the same x at each step and so cannot drift apart.
    m_FillTween = engine::Tween::Virtual(0.0f, m_FillProgression, m_FillDuration,
                                         [this](float x) {
                                             if (engine::Image* fill = m_RewardSkinFill.Get()) fill->FillAmount = x;
                                             if (engine::Text* text = m_FillProgressionText.Get())
                                                 text->SetText(FillText(x));
                                         })
                      .SetTarget(this)
                      .OnComplete([this] { onFillComplete(); });
    // These two buttons are about to be replaced by the complete layout, so they are disabled
    // while the fill plays; a press now would start a payout just before the item is offered.
    if (m_IsSkinFilled()) {
        if (ExtendedButton_RV* claim = m_ClaimRVExtendedButton.Get()) claim->SetInteractable(false);
        if (ExtendedButton_FadeAnim* noThanks = m_NoThanks.Get()) noThanks->SetInteractable(false);
    }
}

// A partial fill stays in the progress layout, where claim and decline remain the way out.
void Screen_LevelCompletedReward::onFillComplete() {
    if (m_IsSkinFilled()) showFillComplete();
}

void Screen_LevelCompletedReward::SetShown(const engine::Ref<engine::GameObject>& i_Object, bool i_Shown) {
    if (engine::GameObject* object = i_Object.Get()) object->SetActive(i_Shown);
}

// Sets every part on each call, so a layout never depends on the one before it. Both ordinary
// titles share i_Titles and give way to the new-skin title when an item is complete.
void Screen_LevelCompletedReward::SetLayout(bool i_Titles, bool i_NewSkin, bool i_Progress, bool i_Complete,
                                            bool i_Cash) {
    SetShown(m_TitleLevel, i_Titles);
    SetShown(m_TitleComplete, i_Titles);
    SetShown(m_TitleNewSkin, i_NewSkin);
    SetShown(m_SkinFillProgressRoot, i_Progress);
    SetShown(m_SkinFillCompleteRoot, i_Complete);
    SetShown(m_CashRoot, i_Cash);
    if (ExtendedButton_RV* getSkin = m_GetSkinButton.Get()) getSkin->GetGameObject()->SetActive(i_Complete);
    if (ExtendedButton_FadeAnim* lose = m_LoseSkinButton.Get()) lose->GetGameObject()->SetActive(i_Complete);
    // The opposite of the get and lose buttons above, so exactly one pair is active in any layout.
    SetShown(m_ClaimButtonParent, !i_Complete);
    SetShown(m_NoThanksParent, !i_Complete);
    for (const auto* particles : {&m_UnlockSkinParticles, &m_UnlockSkinParticlesIdle})
        if (UIConfetti* confetti = particles->Get()) {
            if (i_Complete)
                confetti->Play();
            else
                confetti->Stop();
        }
    // The complete picture's animation starts only with its own layout.
    if (i_Complete)
        if (Scaler* scaler = m_FillSkinScaler.Get()) scaler->StartAnimation();
}

void Screen_LevelCompletedReward::showFillProgress() { SetLayout(true, false, true, false, false); }
void Screen_LevelCompletedReward::showCash() { SetLayout(true, false, false, false, true); }
// The flags are titles, new skin, progress, complete and cash, in that order.
void Screen_LevelCompletedReward::showFillComplete() { SetLayout(false, true, false, true, false); }

void Screen_LevelCompletedReward::getSkinSuccessCallback() {
    // The screen closes through the sender's callback, as after a declined claim, once the coins
    // are done.
    if (auto* reward = m_RewardCoinSender.Get()) reward->Send([this] { onClaimFinished(); });
    ResetButtonsState();
    PlayConfetti();
    // The item is given right away, without waiting for the coins.
    if (m_CurrentItemToFill) QuorvelSDKSlim::Shop::ShopManager::Instance()->UnlockItem(*m_CurrentItemToFill);
}

// Neither the item nor coins are given; the end of the close still resets the game through the
// base class.
void Screen_LevelCompletedReward::loseSkinPressed() { Close(); }
