/*
 * Binds the JSON keys of the service settings to C++ fields and builds a GameSettings from text or
 * from the named asset. GameSettings::Reflect lists four sections, and each section's own Reflect
 * lists the keys inside it, so reading the root record descends into them. Both loaders keep one
 * order: register the enum names, construct a record holding the defaults, then let ReadRecord
 * overwrite the fields found in the JSON.
 */
#include "config/GameSettings.h"

#include "config/ConfigEnumNames.h"
#include "core/ConfigFields.h"
#include "engine/assets/Assets.h"

void GeneralEditor::Reflect(engine::FieldList<GeneralEditor>& f) {
    using T = GeneralEditor;
    // Each string is the key looked up in the JSON, so renaming one here means renaming it in
    // config/GameSettings.json too.
    Fields(f)("SetSpecificCulture", &T::SetSpecificCulture)("CultureName", &T::CultureName)(
        "AppsFlyerId", &T::AppsFlyerId)("GooglePlayId", &T::GooglePlayId)("AppStoreId", &T::AppStoreId)(
        "AdjustId", &T::AdjustId)("AppMetricaId", &T::AppMetricaId)("StorePageUrl", &T::StorePageUrl);
}

void AnalyticsEditor::Reflect(engine::FieldList<AnalyticsEditor>& f) {
    using T = AnalyticsEditor;
    Fields(f)("GameAnalyticsCustomDimensions01", &T::GameAnalyticsCustomDimensions01)(
        "GameAnalyticsCustomDimensions02", &T::GameAnalyticsCustomDimensions02)("GameAnalyticsCustomDimensions03",
                                                                                &T::GameAnalyticsCustomDimensions03);
}

void RateUsEditor::Reflect(engine::FieldList<RateUsEditor>& f) {
    Fields(f)("RateUsLevels", &RateUsEditor::RateUsLevels)("RateUsPopupMode", &RateUsEditor::RateUsPopupMode);
}

void AdsMediationEditor::Reflect(engine::FieldList<AdsMediationEditor>& f) {
    using T = AdsMediationEditor;
    Fields(f)("MAXSDKKey", &T::MAXSDKKey)("MAXBannerAdUnitIdAndroid", &T::MAXBannerAdUnitIdAndroid)(
        "MAXBannerAdUnitIdIOS", &T::MAXBannerAdUnitIdIOS)("MAXInterstitialAdUnitIdAndroid",
                                                          &T::MAXInterstitialAdUnitIdAndroid)(
        "MAXInterstitialAdUnitIdIOS", &T::MAXInterstitialAdUnitIdIOS)("MAXRewardVideoAdUnitIdAndroid",
                                                                      &T::MAXRewardVideoAdUnitIdAndroid)(
        "MAXRewardVideoAdUnitIdIOS", &T::MAXRewardVideoAdUnitIdIOS)("MediationNetworks", &T::MediationNetworks)(
        "PPNetworks", &T::PPNetworks)("IronSourceAppKeyAndroid", &T::IronSourceAppKeyAndroid)(
        "IronSourceAppKeyIOS", &T::IronSourceAppKeyIOS)("AdMobAppIdAndroid", &T::AdMobAppIdAndroid)("AdMobAppIdIOS",
                                                                                                    &T::AdMobAppIdIOS);
}

void GameSettings::Reflect(engine::FieldList<GameSettings>& f) {
    using T = GameSettings;
    // The keys nest: StorePageUrl, for example, is read from inside the General object, not from
    // the top level.
    Fields(f)("General", &T::General)("Analytics", &T::Analytics)("RateUs", &T::RateUs)("AdsMediation",
                                                                                        &T::AdsMediation);
}

std::unique_ptr<GameSettings> GameSettings::FromText(std::string_view i_Text, const std::string& i_File) {
    // Comes before the read so that enum values written as names can be resolved.
    RegisterConfigEnumNames();
    auto settings = std::make_unique<GameSettings>();
    // Both the parse and the read get i_File, so an error from either stage can name the source.
    // If one throws, the unique_ptr frees the partly filled record.
    engine::ReadRecord(engine::Assets::ParseJson(i_Text, i_File), *settings, i_File);
    return settings;
}

std::unique_ptr<GameSettings> GameSettings::LoadAsset() {
    RegisterConfigEnumNames();
    auto settings = std::make_unique<GameSettings>();
    engine::ReadRecord(engine::Assets::LoadJson(kAssetName), *settings, kAssetName);
    return settings;
}
