// How the local ad network behaves: its start-up delay, the consent region it reports, and per ad format the load
// latency, fill rate, load and display failures and ad length, plus the ad units it serves. Read from
// config/AdNetwork.json, then from an operator's override file (ad-network.json in the data folder, or the file
// named by $GEARSAW_AD_NETWORK), whose fields replace those of the asset one by one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ComponentTypes.h"

namespace engine {

enum class eAdFormat : int { Banner = 0, Interstitial = 1, Rewarded = 2 };

/// One ad format's behaviour. Rates are chances in [0, 1], times are seconds on the network's clock.
struct AdFormatSettings {
    /// Time from a load request to its answer.
    float LoadLatencySeconds = 2.0f;
    /// Chance that a load that reached the network finds an ad ("no fill" otherwise).
    float FillRate = 1.0f;
    /// Chance that a load fails with a network error before any fill is tried.
    float LoadFailureRate = 0.0f;
    /// Chance that a loaded ad fails to display when shown.
    float DisplayFailureRate = 0.0f;
    /// Length of a full-screen ad: the countdown a rewarded ad must run to pay.
    float AdSeconds = 15.0f;

    static void Reflect(FieldList<AdFormatSettings>& f);
};

struct AdUnitSettings {
    std::string Id;
    eAdFormat Format = eAdFormat::Rewarded;

    static void Reflect(FieldList<AdUnitSettings>& f);
};

struct AdNetworkSettings {
    static constexpr const char* kAssetName = "config/AdNetwork.json";
    static constexpr const char* kOverridesFileName = "ad-network.json";
    static constexpr const char* kOverridesVariable = "GEARSAW_AD_NETWORK";

    /// Seed of the network's own random source; a run with the same seed replays the same fills and failures.
    int Seed = 1;
    /// Time from Initialize to the initialised callback.
    float InitDelaySeconds = 1.5f;
    /// What the initialised callback says of the consent dialog: 0 unknown, 1 applies, 2 does not apply.
    int ConsentDialogState = 2;
    /// True: each frame waits until the network has answered everything due by the frame's clock, so a seed
    /// replays exactly although the answers come from the network's thread.
    bool Lockstep = true;
    AdFormatSettings Banner;
    AdFormatSettings Interstitial;
    AdFormatSettings Rewarded;
    std::vector<AdUnitSettings> AdUnits;

    const AdFormatSettings& Format(eAdFormat i_Format) const;
    /// The unit of that id, or null when the network does not serve it.
    const AdUnitSettings* Unit(const std::string& i_Id) const;

    /// The asset, then the operator's overrides; a bad file stops with an AssetError naming file and field.
    static AdNetworkSettings Load();
    /// Reads settings JSON text over `io_Settings` (fields absent keep their values); `i_File` names it in errors.
    static void ReadOver(AdNetworkSettings& io_Settings, const std::string& i_Text, const std::string& i_File);

    static void Reflect(FieldList<AdNetworkSettings>& f);
};

} // namespace engine
