// A folder of its own under the system's temporary folder for the files a test writes, removed with the object, so
// tests running side by side (other tests, other builds, other checkouts) never share a file name.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace test {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gearsaw-engine-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_Path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The path of a file named `i_Name` in the folder.
    std::string File(const std::string& i_Name) const { return (m_Path / i_Name).string(); }

private:
    std::filesystem::path m_Path;
};

} // namespace test
