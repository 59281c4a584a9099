// Where assets live and how they are read: names are relative to one root and never leave it; JSON files are
// parsed once and cached.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Assets {
public:
    /// The deepest nesting of objects and lists a JSON file may have; deeper files are refused.
    static constexpr std::size_t kMaxJsonDepth = 64;
    /// Sets the asset root (the --assets option). The default is $GEARSAW_ASSETS, then the source tree's
    /// assets/, then the installed share/gearsaw/assets.
    static void SetRoot(const std::filesystem::path& i_Root);
    static const std::filesystem::path& Root();
    /// The file of an asset name such as "prefabs/Car.json". Absolute names, "..", and names that would
    /// leave the root through links are refused with an AssetError.
    static std::filesystem::path Resolve(std::string_view i_Name);
    static bool Exists(std::string_view i_Name);
    /// The parsed JSON of an asset, cached for the run; a missing or malformed file is an AssetError.
    static const nlohmann::json& LoadJson(std::string_view i_Name);
    /// Parses JSON text for an asset name (used by LoadJson, tests and the fuzz targets).
    static nlohmann::json ParseJson(std::string_view i_Text, const std::string& i_Name);
    /// Forgets every cached file (tests that rewrite assets).
    static void ClearCache();
};

} // namespace engine
