/*
 * Connects the ads components to the template loader. Each Reflect pairs the keys a template may
 * use with the members that receive the values, and RegisterAdsTypes then registers the component
 * types themselves. HouseAdCreative has a field list but is not registered as a component. A new
 * setting needs an entry in its type's Reflect, and a new component needs a line in
 * RegisterAdsTypes as well.
 */
#include "app/RegisterAdsTypes.h"

#include "ads/AdsBannerBgPanel.h"
#include "ads/AdsInterstitialPreview.h"
#include "ads/AdsManager.h"
#include "ads/AdsScreensDummy.h"
#include "ads/BannerHelpManager.h"
#include "ads/MAXMediation.h"
#include "ads/MainThreadDispatcherBehaviour.h"
#include "ads/OtherMediations.h"
#include "core/ConfigFields.h"
#include "engine/assets/ComponentTypes.h"
#include "screens/HouseAdScreen.h"

// The quoted text is the key in the template and the pointer is where the value lands. A member
// can therefore be renamed in C++ without touching templates, as long as its string stays the
// same.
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

// The key carries the member's m_ prefix, so a template has to spell it that way too.
void AdsScreensDummy::Reflect(engine::FieldList<AdsScreensDummy>& f) {
    f.Field("m_IsAdsScreensDummyEnabledEditor", &AdsScreensDummy::m_IsAdsScreensDummyEnabledEditor);
}

void MAXMediation::Reflect(engine::FieldList<MAXMediation>& f) { f.Field("m_DelayInit", &MAXMediation::m_DelayInit); }
// The ids of both platforms are listed whatever the build target, so one template can hold the
// Android and the iOS value side by side.
void MAXBanner::Reflect(engine::FieldList<MAXBanner>& f) {
    f.Field("AndroidPlacementId", &MAXBanner::AndroidPlacementId).Field("IOSPlacementId", &MAXBanner::IOSPlacementId);
}
void MAXInterstitial::Reflect(engine::FieldList<MAXInterstitial>& f) {
    f.Field("AndroidPlacementId", &MAXInterstitial::AndroidPlacementId)
        .Field("IOSPlacementId", &MAXInterstitial::IOSPlacementId);
}
void MAXRewardVideo::Reflect(engine::FieldList<MAXRewardVideo>&) {}

// The four IronSource types list no keys, so they have no settings here for a template to fill.
void IronSourceMediation::Reflect(engine::FieldList<IronSourceMediation>&) {}
void IronSourceBanner::Reflect(engine::FieldList<IronSourceBanner>&) {}
void IronSourceInterstitial::Reflect(engine::FieldList<IronSourceInterstitial>&) {}
void IronSourceRewardVideo::Reflect(engine::FieldList<IronSourceRewardVideo>&) {}
void TavikMediation::Reflect(engine::FieldList<TavikMediation>&) {}
// Of the four Tavik types only the banner lists fields, the same two keys as the MAX banner and
// interstitial.
void TavikBanner::Reflect(engine::FieldList<TavikBanner>& f) {
    f.Field("AndroidPlacementId", &TavikBanner::AndroidPlacementId)
        .Field("IOSPlacementId", &TavikBanner::IOSPlacementId);
}
void TavikInterstitial::Reflect(engine::FieldList<TavikInterstitial>&) {}
void TavikRewardVideo::Reflect(engine::FieldList<TavikRewardVideo>&) {}

// Describes one creative as a plain group of values; it gets no RegisterComponent call below
// because it is not attached to an object by itself.
void HouseAdCreative::Reflect(engine::FieldList<HouseAdCreative>& f) {
    f.Field("Headline", &HouseAdCreative::Headline)
        .Field("Tagline", &HouseAdCreative::Tagline)
        .Field("PictureColor", &HouseAdCreative::PictureColor)
        .Field("PictureText", &HouseAdCreative::PictureText);
}
void HouseAdScreen::Reflect(engine::FieldList<HouseAdScreen>& f) {
    f.Field("Creatives", &HouseAdScreen::Creatives).Field("BannerLines", &HouseAdScreen::BannerLines);
}

// There is no run-once guard, so each call repeats the registrations. Call it before loading a
// template that names one of these types.
void RegisterAdsTypes() {
    engine::RegisterComponent<AdsManager>();
    engine::RegisterComponent<MainThreadDispatcherBehaviour>();
    engine::RegisterComponent<AdsBannerBgPanel>();
    engine::RegisterComponent<BannerHelpManager>();
    engine::RegisterComponent<AdsInterstitialPreview>();
    engine::RegisterComponent<AdsScreensDummy>();
    engine::RegisterComponent<MAXMediation>();
    engine::RegisterComponent<MAXBanner>();
    engine::RegisterComponent<MAXInterstitial>();
    engine::RegisterComponent<MAXRewardVideo>();
    engine::RegisterComponent<IronSourceMediation>();
    engine::RegisterComponent<IronSourceBanner>();
    engine::RegisterComponent<IronSourceInterstitial>();
    engine::RegisterComponent<IronSourceRewardVideo>();
    engine::RegisterComponent<TavikMediation>();
    engine::RegisterComponent<TavikBanner>();
    engine::RegisterComponent<TavikInterstitial>();
    engine::RegisterComponent<TavikRewardVideo>();
    engine::RegisterComponent<HouseAdScreen>();
}
