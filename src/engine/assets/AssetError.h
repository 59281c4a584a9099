// The one error of data loading: names the file, the JSON path inside it and what is wrong.
#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// Thrown by loaders of outside data; the program reports `what()` and exits with code 2.
class AssetError : public std::runtime_error {
public:
    AssetError(std::string i_File, std::string i_JsonPath, const std::string& i_Message)
        : std::runtime_error(Compose(i_File, i_JsonPath, i_Message)), File(std::move(i_File)),
          JsonPath(std::move(i_JsonPath)) {}
    std::string File;
    std::string JsonPath;

private:
    static std::string Compose(const std::string& f, const std::string& p, const std::string& m) {
        return f + ": " + (p.empty() ? std::string("/") : p) + ": " + m;
    }
};

/// Exit code of the program when an asset is bad or missing.
inline constexpr int kAssetErrorExitCode = 2;

} // namespace engine
