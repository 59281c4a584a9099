// The log file keeps every info, warning and error line whether or not the console is switched off.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

std::string ReadAll(const std::filesystem::path& i_Path) {
    std::ifstream in(i_Path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Log, FileGetsEveryLineWithTheConsoleSwitchedOff) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gearsaw-logtest";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / ("gearsaw-" + std::to_string(::getpid()) + ".log");
    for (bool consoleOn : {true, false}) {
        engine::Log::SetEnabled(consoleOn);
        engine::Log::SetFile(file.string());
        engine::Log::Info("level {} loaded", 3);
        engine::Log::Warning("store moved aside");
        engine::Log::Error("bad asset");
        const std::string text = ReadAll(file);
        for (const char* line : {"level 3 loaded", "store moved aside", "bad asset"})
            EXPECT_NE(text.find(line), std::string::npos) << line << " missing, console " << (consoleOn ? "on" : "off");
    }
    engine::Log::SetEnabled(true);
    engine::Log::SetFile("");
    std::filesystem::remove(file);
}
