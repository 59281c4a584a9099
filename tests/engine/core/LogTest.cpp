// The log file keeps every info, warning and error line whether or not the console is switched off.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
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

// A link, a pipe or a device in the log's place is never opened: no truncation through the link, no hang on the
// pipe; a regular log of the previous run is kept as <name>.1.
TEST(Log, NeverOpensALinkOrAPipeAndKeepsThePreviousLog) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gearsaw-logtest-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path log = dir / "gearsaw.log", target = dir / "precious.txt";
    std::ofstream(target) << "keep me\n";
    std::filesystem::create_symlink(target, log);
    engine::Log::SetFile(log.string());
    engine::Log::Warning("through the link");
    EXPECT_EQ(ReadAll(target), "keep me\n") << "the link's target is neither truncated nor written";
    EXPECT_TRUE(std::filesystem::is_symlink(log));

    std::filesystem::remove(log);
    ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
    engine::Log::SetFile(log.string()); // would block for ever opening the pipe
    engine::Log::Warning("into the pipe");
    EXPECT_TRUE(std::filesystem::is_fifo(log));

    std::filesystem::remove(log);
    for (const char* run : {"first run", "second run"}) {
        engine::Log::SetFile(log.string());
        engine::Log::Info("{}", run);
    }
    engine::Log::SetFile("");
    EXPECT_EQ(ReadAll(log).find("first run"), std::string::npos);
    EXPECT_NE(ReadAll(log).find("second run"), std::string::npos);
    EXPECT_NE(ReadAll(dir / "gearsaw.log.1").find("first run"), std::string::npos) << "the previous run's log";
    std::filesystem::remove_all(dir);
}
