// Feeds arbitrary bytes to the configuration loaders: each must answer with an AssetError or a configuration,
// never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/GameConfig.h"
#include "config/GameSettings.h"
#include "engine/assets/AssetError.h"
#include "engine/core/Log.h"
#include "themes/ColorSchemeScriptableObject.h"

// Hands the same bytes to three parsers in turn, each in its own try block, so an AssetError from
// one does not keep the next from running. An exception of another type escapes and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    // The length is passed explicitly because the input has no terminating zero and may hold zeros
    // inside.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        GameConfig::FromText(text, "config/GameConfig.json");
    } catch (const engine::AssetError&) {
    }
    try {
        GameSettings::FromText(text, "config/GameSettings.json");
    } catch (const engine::AssetError&) {
    }
    try {
        QuorvelSDKSlim::ColorSchemes::ColorSchemeScriptableObject::FromText(text, "config/ColorScheme.json");
    } catch (const engine::AssetError&) {
    }
    return 0;
}
