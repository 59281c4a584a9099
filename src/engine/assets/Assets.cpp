#include "engine/assets/Assets.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct AssetState {
    fs::path Root;
    bool RootSet = false;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> Cache;
};

AssetState& State() {
    static AssetState state;
    return state;
}

fs::path DefaultRoot() {
    if (const char* env = std::getenv("GEARSAW_ASSETS"); env && *env) return env;
    std::error_code ec;
    // An installed binary uses its own assets: <prefix>/bin/gearsaw -> <prefix>/share/gearsaw/assets, even while
    // the source tree it was built from is still there.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = self.parent_path().parent_path() / "share" / "gearsaw" / "assets";
        if (fs::is_directory(installed, ec)) return installed;
    }
#ifdef GEARSAW_SOURCE_ASSETS
    if (fs::is_directory(GEARSAW_SOURCE_ASSETS, ec)) return GEARSAW_SOURCE_ASSETS;
#endif
#ifdef GEARSAW_INSTALL_ASSETS
    if (fs::is_directory(GEARSAW_INSTALL_ASSETS, ec)) return GEARSAW_INSTALL_ASSETS;
#endif
    return "assets";
}

// Line and column of a byte offset, for parse errors a designer can find.
std::string Where(std::string_view text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n')
            ++line, col = 1;
        else
            ++col;
    }
    return "line " + std::to_string(line) + " column " + std::to_string(col);
}

} // namespace

void Assets::SetRoot(const fs::path& i_Root) {
    State().Root = i_Root;
    State().RootSet = true;
    ClearCache();
}

const fs::path& Assets::Root() {
    AssetState& s = State();
    if (!s.RootSet) {
        s.Root = DefaultRoot();
        s.RootSet = true;
    }
    return s.Root;
}

fs::path Assets::Resolve(std::string_view i_Name) {
    const std::string name(i_Name);
    if (name.empty()) throw AssetError("(asset name)", "", "empty asset name");
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        throw AssetError(name, "", "asset names use '/' and no control characters");
    fs::path rel(name);
    if (rel.is_absolute()) throw AssetError(name, "", "asset names are relative to the asset root");
    for (const auto& part : rel)
        if (part == "..") throw AssetError(name, "", "asset names may not leave the asset root");
    fs::path full = Root() / rel;
    std::error_code ec;
    fs::path canonRoot = fs::weakly_canonical(Root(), ec);
    fs::path canonFull = fs::weakly_canonical(full, ec);
    if (!ec) {
        auto r = canonRoot.native(), f = canonFull.native();
        if (f.compare(0, r.size(), r) != 0) throw AssetError(name, "", "asset resolves outside the asset root");
    }
    return full;
}

bool Assets::Exists(std::string_view i_Name) {
    try {
        std::error_code ec;
        return fs::is_regular_file(Resolve(i_Name), ec);
    } catch (const AssetError&) {
        return false;
    }
}

nlohmann::json Assets::ParseJson(std::string_view i_Text, const std::string& i_Name) {
    try {
        return nlohmann::json::parse(i_Text.begin(), i_Text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(i_Name, "", "malformed JSON at " + Where(i_Text, e.byte > 0 ? e.byte - 1 : 0));
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(i_Name, "", std::string("malformed JSON: ") + e.what());
    }
}

const nlohmann::json& Assets::LoadJson(std::string_view i_Name) {
    AssetState& s = State();
    if (auto it = s.Cache.find(i_Name); it != s.Cache.end()) return *it->second;
    fs::path file = Resolve(i_Name);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(std::string(i_Name), "", "file not found under " + Root().string());
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = std::make_unique<nlohmann::json>(ParseJson(text.str(), std::string(i_Name)));
    const nlohmann::json& ref = *parsed;
    s.Cache.emplace(std::string(i_Name), std::move(parsed));
    return ref;
}

void Assets::ClearCache() { State().Cache.clear(); }

} // namespace engine
