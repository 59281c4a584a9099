/*
 * Plays scripted interface actions at fixed frames: at kSettleFrames Run ends the level, opens
 * screens and fires an ad, in that order, then taps named objects one by one, kTapSpacing frames
 * apart. Run keeps no record of what it has done, so the caller must pass each frame number once;
 * a skipped number loses its action.
 */
#include "app/UiActions.h"

#include <cstdio>

#include "ads/AdsInterstitialPreview.h"
#include "ads/AdsManager.h"
#include "config/GameConfig.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/IMenuManager.h"

namespace {

void PlayDevAd(const std::string& i_Kind) {
    if (i_Kind == "banner") {
        AdsManagerBase::BannerEventsGlobal.OnShown();
    } else if (i_Kind == "interstitial") {
        AdsManager* ads = AdsManager::Existing();
        if (AdsInterstitialPreview* preview = ads ? ads->AdsInterstitialPreview.Get() : nullptr) preview->Show();
    } else if (i_Kind == "rewarded") {
        // Forced before the check below, which asks for the resulting state; the opened event is
        // raised whatever the answer.
        GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(true);
        if (!GameConfig::Instance()->AdsMediation.UseDummyAdsOnDevice())
            std::fprintf(stderr, "gearsaw: --dev-ad rewarded: dummy ads exist only in a development build\n");
        AdsManagerBase::RewardVideoEventsGlobal.OnOpened();
    }
}

} // namespace

int UiActions::LastFrame() const {
    if (OpenScreens.empty() && Taps.empty() && EndLevel.empty() && DevAd.empty()) return 0;
    // With two taps the second comes at kSettleFrames + 2 * kTapSpacing and the result is
    // kSettleFrames + 3 * kTapSpacing, which leaves one spacing for its effect to play out.
    return kSettleFrames + kTapSpacing * (int(Taps.size()) + 1);
}

void UiActions::Run(engine::Scene& i_Scene, int i_Frame) const {
    if (i_Frame == kSettleFrames) {
        if (GameManager* game = EndLevel.empty() ? nullptr : GameManager::Instance()) {
            if (EndLevel == "won")
                game->SimulateLevelCompleted();
            else if (EndLevel == "failed")
                game->SimulateLevelFailed();
            else if (EndLevel == "revive")
                game->SimulateLevelFailedWithRevive();
        }
        for (const std::string& key : OpenScreens)
            if (IMenuManager* menu = IMenuManager::Current()) menu->OpenMenuScreen(key);
        if (!DevAd.empty()) PlayDevAd(DevAd);
    }
    const int since = i_Frame - kSettleFrames;
    if (since <= 0 || since % kTapSpacing != 0) return;
    // The first tap comes one spacing after settling: since == kTapSpacing gives index 0, twice
    // that gives 1. Zero and negatives have returned above, so the cast never wraps.
    const size_t index = size_t(since / kTapSpacing - 1);
    if (index >= Taps.size()) return;
    const std::string& name = Taps[index];
    engine::Vector2 point;
    if (!UiObjectCentre(i_Scene, name, point)) {
        std::fprintf(stderr, "gearsaw: --tap %s: no active UI object of that name\n", name.c_str());
        return;
    }
    i_Scene.Module<engine::EventSystem>().Tap(point);
}

bool UiObjectCentre(engine::Scene& i_Scene, const std::string& i_Name, engine::Vector2& o_Point) {
    engine::GameObject* target = i_Scene.Find(i_Name);
    engine::RectTransform* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    // Layouts are brought up to date before the corners are read, else the centre could come from
    // an outdated position.
    i_Scene.Module<engine::EventSystem>().UpdateLayouts();
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    o_Point = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    return true;
}
