/*
 * Reads the ad network's settings from JSON and answers lookups on them. The Reflect functions
 * bind JSON keys to members, with bounds for the numbers, and ReadRecord fills a record through
 * those bindings. Load fills one settings object from the asset, then lays the operator's file
 * over it if there is one, and unit ids are checked after both passes.
 */
#include "engine/adnetwork/AdNetworkSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/platform/DataDir.h"

namespace engine {

void AdFormatSettings::Reflect(FieldList<AdFormatSettings>& f) {
    using T = AdFormatSettings;
    f.Field("LoadLatencySeconds", &T::LoadLatencySeconds, 0.0f, 3600.0f);
    f.Field("FillRate", &T::FillRate, 0.0f, 1.0f);
    f.Field("LoadFailureRate", &T::LoadFailureRate, 0.0f, 1.0f);
    f.Field("DisplayFailureRate", &T::DisplayFailureRate, 0.0f, 1.0f);
    f.Field("AdSeconds", &T::AdSeconds, 0.5f, 600.0f);
}

void AdUnitSettings::Reflect(FieldList<AdUnitSettings>& f) {
    f.Field("Id", &AdUnitSettings::Id);
    f.Field("Format", &AdUnitSettings::Format);
}

void AdNetworkSettings::Reflect(FieldList<AdNetworkSettings>& f) {
    using T = AdNetworkSettings;
    EnumNames<eAdFormat>(
        {{"Banner", eAdFormat::Banner}, {"Interstitial", eAdFormat::Interstitial}, {"Rewarded", eAdFormat::Rewarded}});
    f.Field("Seed", &T::Seed, 0, 2147483647);
    f.Field("InitDelaySeconds", &T::InitDelaySeconds, 0.0f, 3600.0f);
    f.Field("ConsentDialogState", &T::ConsentDialogState, 0, 2);
    f.Field("Lockstep", &T::Lockstep);
    f.Field("Banner", &T::Banner);
    f.Field("Interstitial", &T::Interstitial);
    f.Field("Rewarded", &T::Rewarded);
    f.Field("AdUnits", &T::AdUnits);
}

namespace {

// The index goes into the JSON path, so a blank id in the second unit is reported at
// /AdUnits/1/Id.
void CheckUnits(const AdNetworkSettings& i_Settings, const std::string& i_File) {
    for (size_t i = 0; i < i_Settings.AdUnits.size(); ++i)
        if (i_Settings.AdUnits[i].Id.empty())
            throw AssetError(i_File, "/AdUnits/" + std::to_string(i) + "/Id", "an ad unit needs an id");
}

} // namespace

const AdFormatSettings& AdNetworkSettings::Format(eAdFormat i_Format) const {
    switch (i_Format) {
    case eAdFormat::Banner:
        return Banner;
    case eAdFormat::Interstitial:
        return Interstitial;
    case eAdFormat::Rewarded:
        break;
    }
    // Rewarded breaks out of the switch to here, so a value outside the enum also gets these
    // settings.
    return Rewarded;
}

// The pointer leads into AdUnits and is good only until that list changes or goes away; of
// repeated ids the first wins.
const AdUnitSettings* AdNetworkSettings::Unit(const std::string& i_Id) const {
    for (const AdUnitSettings& unit : AdUnits)
        if (unit.Id == i_Id) return &unit;
    return nullptr;
}

void AdNetworkSettings::ReadOver(AdNetworkSettings& io_Settings, const std::string& i_Text, const std::string& i_File) {
    ReadRecord(Assets::ParseJson(i_Text, i_File), io_Settings, i_File);
    // Checks the merged result, so when this throws, io_Settings has already been changed.
    CheckUnits(io_Settings, i_File);
}

namespace {

// The operator's override file: the environment's choice first, then the data folder's; none is fine.
std::filesystem::path OverridesPath() {
    // A variable set to an empty string counts as unset. The path is not tested here, so a missing
    // file named by it makes Load throw, whereas a missing file in the data folder just means no
    // overrides.
    if (const char* env = std::getenv(AdNetworkSettings::kOverridesVariable); env && *env) return env;
    std::error_code ec;
    const auto inData = DataDir::Get() / AdNetworkSettings::kOverridesFileName;
    return std::filesystem::is_regular_file(inData, ec) ? inData : std::filesystem::path{};
}

} // namespace

AdNetworkSettings AdNetworkSettings::Load() {
    AdNetworkSettings settings;
    ReadRecord(Assets::LoadJson(kAssetName), settings, kAssetName);
    CheckUnits(settings, kAssetName);
    const std::filesystem::path overrides = OverridesPath();
    if (overrides.empty()) return settings;
    std::ifstream file(overrides, std::ios::binary);
    if (!file) throw AssetError(overrides.string(), "", "cannot be read");
    // Without the extra parentheses this line would declare a function.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ReadOver(settings, text, overrides.string());
    return settings;
}

} // namespace engine
