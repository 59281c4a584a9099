// The ads section of the service settings: the mediation account key and ad unit identifiers (configuration
// values, never built into the program and never logged) and the chosen networks.
#pragma once
#include <string>

#include "core/ReflectFwd.h"

enum class eMediationNetworks : int { None = 0, ironSource = 1, MAX = 2, OSTREL = 3 };
enum class ePPNetworks : int { None = 0, TAVIK = 1, QUORVIC = 2 };

class AdsMediationEditor {
public:
    std::string MAXSDKKey;
    std::string MAXBannerAdUnitIdAndroid = "[Please Set]";
    std::string MAXBannerAdUnitIdIOS = "[Please Set]";
    std::string MAXInterstitialAdUnitIdAndroid = "[Please Set]";
    std::string MAXInterstitialAdUnitIdIOS = "[Please Set]";
    std::string MAXRewardVideoAdUnitIdAndroid = "[Please Set]";
    std::string MAXRewardVideoAdUnitIdIOS = "[Please Set]";
    eMediationNetworks MediationNetworks = eMediationNetworks::None;
    ePPNetworks PPNetworks = ePPNetworks::None;
    // Read only by the authoring tools.
    std::string IronSourceAppKeyAndroid = "None";
    std::string IronSourceAppKeyIOS = "None";
    std::string AdMobAppIdAndroid;
    std::string AdMobAppIdIOS;

    static void Reflect(engine::FieldList<AdsMediationEditor>& f);
};
