// The folder where saves and logs go: --data-dir, else $XDG_DATA_HOME/gearsaw, else ~/.local/share/gearsaw.
#pragma once
#include <filesystem>

namespace engine::DataDir {

/// Sets the data folder for this run (the --data-dir option).
void Set(const std::filesystem::path& i_Path);
/// The data folder, created on first use; the current folder when none can be made (with a logged warning).
const std::filesystem::path& Get();
/// The default folder from the environment, without creating it.
std::filesystem::path Default();

} // namespace engine::DataDir
