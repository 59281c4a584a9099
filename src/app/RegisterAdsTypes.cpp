#include "app/RegisterAdsTypes.h"

#include "ads/AdsManager.h"
#include "ads/MainThreadDispatcherBehaviour.h"
#include "core/ConfigFields.h"
#include "engine/assets/ComponentTypes.h"

void AdsManager::Reflect(engine::FieldList<AdsManager>& f) {
    Fields(f)("AutoShowBanner", &AdsManager::AutoShowBanner)("BannerDelayStart", &AdsManager::BannerDelayStart)(
        "RemoteConfigTimeoutSeconds", &AdsManager::RemoteConfigTimeoutSeconds)("ShowInterstitialPreview",
                                                                               &AdsManager::ShowInterstitialPreview);
}

void MainThreadDispatcherBehaviour::Reflect(engine::FieldList<MainThreadDispatcherBehaviour>&) {}

void RegisterAdsTypes() {
    engine::RegisterComponent<AdsManager>();
    engine::RegisterComponent<MainThreadDispatcherBehaviour>();
}
