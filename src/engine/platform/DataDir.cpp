#include "engine/platform/DataDir.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::DataDir {

namespace fs = std::filesystem;

namespace {
fs::path g_Path;
bool g_Ready = false;
} // namespace

fs::path Default() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "gearsaw";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "gearsaw";
    return fs::current_path() / "gearsaw-data";
}

void Set(const fs::path& i_Path) {
    g_Path = i_Path;
    g_Ready = false;
}

const fs::path& Get() {
    if (g_Ready) return g_Path;
    if (g_Path.empty()) g_Path = Default();
    std::error_code ec;
    fs::create_directories(g_Path, ec);
    if (ec) {
        Log::Warning("cannot create the data folder {}: {}; saving in the current folder", g_Path.string(),
                     ec.message());
        g_Path = fs::current_path();
    }
    g_Ready = true;
    return g_Path;
}

} // namespace engine::DataDir
