/*
 * Wraps mkdtemp: the constructor makes the folder, and Remove, shared by the destructor and move
 * assignment, deletes it. An empty m_Path means no folder is owned, and Remove then does nothing.
 */
#include "engine/platform/TempDir.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

TempDir::TempDir(std::string_view i_Prefix) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (root / (std::string(i_Prefix) + "XXXXXX")).string();
    // mkdtemp writes the final name over the X characters in place, so the pattern is kept only on
    // success.
    if (mkdtemp(pattern.data())) m_Path = pattern;
}

TempDir::~TempDir() { Remove(); }

TempDir::TempDir(TempDir&& i_Other) noexcept : m_Path(std::exchange(i_Other.m_Path, {})) {}

TempDir& TempDir::operator=(TempDir&& i_Other) noexcept {
    if (this != &i_Other) {
        Remove();
        m_Path = std::exchange(i_Other.m_Path, {});
    }
    return *this;
}

void TempDir::Remove() noexcept {
    if (m_Path.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(m_Path, error);
    m_Path.clear();
}

} // namespace engine
