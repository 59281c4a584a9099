/*
 * Chooses and creates the data and cache folders, and locks a data folder against a second
 * program. In both namespaces a path given to Set wins over Default, which reads the environment.
 * DataDir remembers when its folder is ready, while CacheDir tries to create its folder on every
 * Get.
 */
#include "engine/platform/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine::DataDir {

namespace fs = std::filesystem;

namespace {
fs::path g_Path;
bool g_Ready = false;
} // namespace

fs::path Default() {
    // A relative path is ignored: with XDG_DATA_HOME set to "data", the choice falls to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "gearsaw";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "gearsaw";
    return fs::current_path() / "gearsaw-data";
}

void Set(const fs::path& i_Path) {
    g_Path = i_Path;
    // Makes the next Get create the new folder instead of returning it unmade.
    g_Ready = false;
}

bool Create(std::string& o_Error) {
    if (g_Path.empty()) g_Path = Default();
    std::error_code ec;
    fs::create_directories(g_Path, ec);
    // Refuses a path that exists but is not a directory.
    if (!ec && !fs::is_directory(g_Path, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        o_Error = "cannot create the data folder " + g_Path.string() + ": " + ec.message();
        return false;
    }
    g_Ready = true;
    return true;
}

Lock::~Lock() {
    if (m_Fd >= 0) close(m_Fd); // closing releases the lock
}

bool Lock::Take(const fs::path& i_Folder, std::string& o_Error) {
    const fs::path file = i_Folder / "gearsaw.lock";
    // O_NOFOLLOW refuses a symbolic link, O_NONBLOCK keeps a pipe of that name from stalling the
    // open, and O_CLOEXEC stops a program started from here from keeping the lock alive through an
    // inherited descriptor.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    // A lock file that cannot be written can still be locked, since flock needs no write access.
    if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning("cannot make the lock file {} ({}); running without it", file.string(), std::strerror(errno));
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        close(fd);
        o_Error = error == EWOULDBLOCK
                      ? "another gearsaw is already running on the data folder " + i_Folder.string()
                      : "cannot lock the data folder " + i_Folder.string() + ": " + std::strerror(error);
        return false;
    }
    m_Fd = fd;
    return true;
}

const fs::path& Get() {
    if (g_Ready) return g_Path;
    if (g_Path.empty()) g_Path = Default();
    std::error_code ec;
    fs::create_directories(g_Path, ec);
    if (ec) {
        Log::Warning("cannot create the data folder {}: {}; saving in the current folder", g_Path.string(),
                     ec.message());
        // The fallback replaces the stored path, so later calls keep to it without another
        // warning.
        g_Path = fs::current_path();
    }
    g_Ready = true;
    return g_Path;
}

} // namespace engine::DataDir

namespace engine::CacheDir {

namespace fs = std::filesystem;

namespace {
fs::path g_CachePath;
} // namespace

fs::path Default() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "gearsaw";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "gearsaw";
    return {};
}

void Set(const fs::path& i_Path) { g_CachePath = i_Path; }

fs::path Get() {
    const fs::path folder = g_CachePath.empty() ? Default() : g_CachePath;
    // Without a set path or a usable environment there is no folder to create.
    if (folder.empty()) return {};
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Log::Warning("cannot create the cache folder {}; nothing is cached", folder.string());
        return {};
    }
    return folder;
}

} // namespace engine::CacheDir
