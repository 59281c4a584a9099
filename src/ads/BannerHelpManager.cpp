/*
 * Keeps a flag in step with the manager's static banner events while enabled, and uses it to turn
 * the banner's pixel height into canvas units.
 */
#include "ads/BannerHelpManager.h"

#include "ads/AdsManagerBase.h"
#include "ads/BannerSize.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

void BannerHelpManager::OnEnable() {
    AdsManagerBase::OnBannerShown.Subscribe(this, &BannerHelpManager::onBannerShown);
    AdsManagerBase::OnBannerHidden.Subscribe(this, &BannerHelpManager::onBannerHidden);
}

void BannerHelpManager::OnDisable() {
    AdsManagerBase::OnBannerShown.Unsubscribe(this, &BannerHelpManager::onBannerShown);
    AdsManagerBase::OnBannerHidden.Unsubscribe(this, &BannerHelpManager::onBannerHidden);
}

float BannerHelpManager::GetBannerSize(const engine::Canvas* i_Canvas) const {
    if (!m_IsHaveBanner || !i_Canvas) return 0.0f;
    // A screen-space canvas is scaled by its factor: its vertical scale turns pixels into its units.
    const float scale = i_Canvas->GetTransform()->LocalScale().y;
    // At 320 dpi and 1920 pixels high the density is 2, and 1920 exceeds 1440, so the banner is 90
    // * 2 = 180 pixels; a canvas scale of 1.5 gives 120 units.
    const float pixels = float(ads::BannerHeightPixels(engine::Screen::Dpi(), engine::Screen::Height()));
    return scale > 0.0f ? pixels / scale : pixels;
}
