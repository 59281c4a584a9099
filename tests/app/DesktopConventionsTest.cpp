// The program as a desktop user meets it: --version, and a window run without a display says so and stops instead of
// running unseen.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "core/GameTestSupport.h"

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

} // namespace
