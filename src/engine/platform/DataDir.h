// The folder where saves and logs go: --data-dir, else $XDG_DATA_HOME/gearsaw, else ~/.local/share/gearsaw.
#pragma once
#include <filesystem>
#include <string>

namespace engine::DataDir {

/// Sets the data folder for this run (the --data-dir option).
void Set(const std::filesystem::path& i_Path);
/// The data folder, created on first use; the current folder when none can be made (with a logged warning).
const std::filesystem::path& Get();
/// The default folder from the environment, without creating it.
std::filesystem::path Default();
/// Creates the folder set for this run, with no fallback; false with the reason when it cannot be made.
bool Create(std::string& o_Error);

/// Holds the data folder for one program at a time: an advisory lock on its "gearsaw.lock", released when the
/// holder ends (or its process dies). Two games on one folder would each overwrite what the other stored.
class Lock {
public:
    Lock() = default;
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    /// Takes the lock on the folder. False when another program holds it (o_Error says so); a folder where no lock
    /// file can be made (read-only) is taken without one, as nothing can be written there anyway.
    bool Take(const std::filesystem::path& i_Folder, std::string& o_Error);

private:
    int m_Fd = -1;
};

} // namespace engine::DataDir

// The folder for files the game can always make again (pictures drawn at start-up): $XDG_CACHE_HOME/gearsaw, else
// ~/.cache/gearsaw. Losing it costs only time.
namespace engine::CacheDir {

/// Sets the cache folder for this run (tests use a folder of their own); empty goes back to the default.
void Set(const std::filesystem::path& i_Path);
/// The cache folder, created on first use; empty when it cannot be made (nothing is cached then).
std::filesystem::path Get();
/// The default folder from the environment, without creating it; empty without $XDG_CACHE_HOME and $HOME.
std::filesystem::path Default();

} // namespace engine::CacheDir
