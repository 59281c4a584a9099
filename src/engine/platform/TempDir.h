// A folder of its own under the system's temporary folder, for a run, a test or a benchmark: made with a unique
// name and removed with everything in it when the object goes.
#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

class TempDir {
public:
    /// Makes a new folder named `i_Prefix` followed by six random characters in the system's temporary folder;
    /// Path() is empty when it cannot be made.
    explicit TempDir(std::string_view i_Prefix);
    /// Removes the folder and everything in it.
    ~TempDir();
    /// The moved-from object is left without a folder and removes nothing.
    TempDir(TempDir&& i_Other) noexcept;
    /// Removes this object's folder, then takes over the other's.
    TempDir& operator=(TempDir&& i_Other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder; empty when it could not be made or has been moved away.
    const std::filesystem::path& Path() const { return m_Path; }

private:
    void Remove() noexcept;

    std::filesystem::path m_Path;
};

} // namespace engine
