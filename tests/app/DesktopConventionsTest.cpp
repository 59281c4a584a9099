// The program as a desktop user meets it: --version, a window run without a display says so and stops instead of
// running unseen, the UI font comes from the system or the assets and names what it looked for when neither has it,
// and a crash leaves a line naming its signal in the log.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/GameTestSupport.h"
#include "engine/ui/Font.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int ExitCode = -1;
    std::string Output;
};

/// Runs the program with the environment prefix and arguments, output captured; killed after 20 s at most, so a
/// run that would never end fails instead of hanging.
Outcome RunProgram(const std::string& i_Environment, const std::string& i_Arguments) {
    const std::string command =
        i_Environment + " timeout 20 '" + std::string(GEARSAW_BINARY) + "' " + i_Arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.Output.append(buffer, n);
    const int status = pclose(pipe);
    outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(DesktopConventionsTest, VersionPrintsTheProgramAndItsVersion) {
    const Outcome run = RunProgram("", "--version");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.rfind("gearsaw ", 0), 0u) << run.Output;
    EXPECT_NE(run.Output.find('.'), std::string::npos) << "a dotted version: " << run.Output;
}

TEST(DesktopConventionsTest, AWindowRunWithoutADisplaySaysSoAndFails) {
    gametest::TempFolder data;
    const std::string dataDir = "--data-dir '" + data.Path().string() + "'";
    const Outcome run =
        RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", dataDir);
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("no display"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("--headless"), std::string::npos) << "it says what to do: " << run.Output;

    const Outcome headless = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy",
                                        "--headless --frames 3 " + dataDir);
    EXPECT_EQ(headless.ExitCode, 0) << "headless needs no display: " << headless.Output;
}

std::string ReadAll(const fs::path& i_File) {
    std::ifstream in(i_File);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A fontconfig that knows no fonts at all, as on a system without any installed.
fs::path WriteEmptyFontconfig(const gametest::TempFolder& i_Folder) {
    i_Folder.Write("fonts.conf", "<?xml version=\"1.0\"?><fontconfig><cachedir>" + i_Folder.Path().string() +
                                     "/cache</cachedir></fontconfig>");
    return i_Folder.Path() / "fonts.conf";
}

TEST(DesktopConventionsTest, WithoutASystemFontTheShippedOneIsUsedAndWithoutEitherTheErrorSaysWhatWasLookedFor) {
    gametest::TempFolder folder, data;
    const std::string environment = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy FONTCONFIG_FILE='" +
                                    WriteEmptyFontconfig(folder).string() + "'";
    const std::string dataDir = " --data-dir '" + data.Path().string() + "'";
    // Assets as shipped, without fonts: no font at all.
    const fs::path assets = folder.Path() / "assets";
    fs::copy(GEARSAW_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    fs::remove_all(assets / "fonts");
    const std::string run = "--headless --frames 3 --assets '" + assets.string() + "'" + dataDir;
    const Outcome none = RunProgram(environment, run);
    EXPECT_EQ(none.ExitCode, 2) << none.Output;
    EXPECT_NE(none.Output.find("no UI font"), std::string::npos) << none.Output;
    EXPECT_NE(none.Output.find("\"DejaVu Sans\""), std::string::npos) << "the family looked for: " << none.Output;
    EXPECT_NE(none.Output.find((assets / "fonts" / "DejaVuSans.ttf").string()), std::string::npos)
        << "the shipped file looked for: " << none.Output;
    EXPECT_NE(ReadAll(data.Path() / "gearsaw.log").find("no UI font"), std::string::npos) << "the log has it too";

    // The same faces shipped with the assets: the game runs on them.
    const std::string regular = engine::Font::MatchSystemFace(engine::Font::kFamily, engine::eFontStyle::Normal);
    const std::string bold = engine::Font::MatchSystemFace(engine::Font::kFamily, engine::eFontStyle::Bold);
    ASSERT_FALSE(regular.empty() || bold.empty()) << "this machine's fontconfig finds the UI font";
    fs::create_directories(assets / "fonts");
    fs::copy_file(regular, assets / "fonts" / "DejaVuSans.ttf");
    fs::copy_file(bold, assets / "fonts" / "DejaVuSans-Bold.ttf");
    const Outcome shipped = RunProgram(environment, run);
    EXPECT_EQ(shipped.ExitCode, 0) << shipped.Output;
}

// Each fatal signal writes its line to the log of the run it ends, and the program still dies of that signal.
TEST(DesktopConventionsTest, ACrashSignalLeavesALineNamingItInTheLog) {
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) {
        const std::string name = std::string("SIG") + sigabbrev_np(sig);
        gametest::TempFolder data;
        const pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{0, 0}; // no core file left behind
            setrlimit(RLIMIT_CORE, &noCore);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const std::string dataDir = data.Path().string();
            execl(GEARSAW_BINARY, GEARSAW_BINARY, "--headless", "--frames", "100000000", "--data-dir", dataDir.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(child, 0);
        // Once the level has loaded the game is running its frames.
        const fs::path log = data.Path() / "gearsaw.log";
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadAll(log).find("level 1 loaded") == std::string::npos && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(child, sig);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << name << ": status " << status;
        const std::string text = ReadAll(log);
        EXPECT_NE(text.find("level 1 loaded"), std::string::npos) << name << ": the run got going";
        EXPECT_NE(text.find("[crash] the game died of " + name + " "), std::string::npos) << name << ": " << text;
    }
}

} // namespace
