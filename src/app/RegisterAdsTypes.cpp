#include "app/RegisterAdsTypes.h"

#include "ads/AdsBannerBgPanel.h"
#include "ads/AdsInterstitialPreview.h"
#include "ads/AdsManager.h"
#include "ads/AdsScreensDummy.h"
#include "ads/BannerHelpManager.h"
#include "ads/MainThreadDispatcherBehaviour.h"
#include "core/ConfigFields.h"
#include "engine/assets/ComponentTypes.h"

void AdsManager::Reflect(engine::FieldList<AdsManager>& f) {
    Fields(f)("AutoShowBanner", &AdsManager::AutoShowBanner)("BannerDelayStart", &AdsManager::BannerDelayStart)(
        "RemoteConfigTimeoutSeconds", &AdsManager::RemoteConfigTimeoutSeconds)("ShowInterstitialPreview",
                                                                               &AdsManager::ShowInterstitialPreview);
}

void MainThreadDispatcherBehaviour::Reflect(engine::FieldList<MainThreadDispatcherBehaviour>&) {}

void AdsBannerBgPanel::Reflect(engine::FieldList<AdsBannerBgPanel>&) {}

void BannerHelpManager::Reflect(engine::FieldList<BannerHelpManager>&) {}

void AdsInterstitialPreview::Reflect(engine::FieldList<AdsInterstitialPreview>& f) {
    Fields(f)("IsEnabled", &AdsInterstitialPreview::IsEnabled)("StepCount", &AdsInterstitialPreview::StepCount)(
        "DelayPerStep", &AdsInterstitialPreview::DelayPerStep);
}

void AdsScreensDummy::Reflect(engine::FieldList<AdsScreensDummy>& f) {
    f.Field("m_IsAdsScreensDummyEnabledEditor", &AdsScreensDummy::m_IsAdsScreensDummyEnabledEditor);
}

void RegisterAdsTypes() {
    engine::RegisterComponent<AdsManager>();
    engine::RegisterComponent<MainThreadDispatcherBehaviour>();
    engine::RegisterComponent<AdsBannerBgPanel>();
    engine::RegisterComponent<BannerHelpManager>();
    engine::RegisterComponent<AdsInterstitialPreview>();
    engine::RegisterComponent<AdsScreensDummy>();
}
