// The gearsaw program as a person or a script runs it: damaged or missing asset files stop it with one clear
// message and exit code 2; a damaged progress database is moved aside and the game starts fresh with a warning.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/GameTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int ExitCode = -1;
    std::string Output; // stdout and stderr together
};

/// Runs the game headless for a few frames with its output captured.
Outcome RunGearsaw(const std::string& i_Arguments) {
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + GEARSAW_BINARY +
                                "' --headless --frames 5 " + i_Arguments + " 2>&1";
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

std::string ReadFile(const fs::path& i_Path) {
    std::ifstream in(i_Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Lines(const std::string& i_Text) {
    int lines = 0;
    std::istringstream in(i_Text);
    for (std::string line; std::getline(in, line);) lines += line.empty() ? 0 : 1;
    return lines;
}

TEST(CliTest, ADamagedOrMissingAssetStopsTheGameWithOneMessageAndExitCodeTwo) {
    struct Case {
        const char* name;
        const char* file;
        // Replaces the file's text; null removes the file.
        std::string (*damage)(const std::string&);
        const char* mentions;
    };
    const Case cases[] = {
        {"missing level", "levels/Level01.json", nullptr, "levels/Level01.json"},
        {"cut short", "config/GameConfig.json", [](const std::string& s) { return s.substr(0, s.size() / 2); },
         "config/GameConfig.json"},
        {"wrong type", "config/GameConfig.json",
         [](const std::string& s) {
             std::string t = s;
             const size_t at = t.find("\"CarPartDamage\": ");
             if (at != std::string::npos) t.insert(at + 17, "\"lots\", \"Unused\": ");
             return t;
         },
         "CarPartDamage"},
        {"unknown component", "prefabs/Car.json",
         [](const std::string& s) {
             std::string t = s;
             const size_t at = t.find("\"type\": \"Rigidbody\"");
             if (at != std::string::npos) t.replace(at, 19, "\"type\": \"Rigidbodyy\"");
             return t;
         },
         "Rigidbodyy"},
    };
    for (const Case& c : cases) {
        gametest::TempFolder assets, data;
        fs::copy(GEARSAW_SOURCE_ASSETS, assets.Path(), fs::copy_options::recursive);
        const fs::path file = assets.Path() / c.file;
        ASSERT_TRUE(fs::exists(file)) << c.name;
        if (c.damage) {
            const std::string damaged = c.damage(ReadFile(file));
            std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        } else
            fs::remove(file);
        const Outcome run =
            RunGearsaw("--assets '" + assets.Path().string() + "' --data-dir '" + data.Path().string() + "'");
        EXPECT_EQ(run.ExitCode, 2) << c.name << "\n" << run.Output;
        EXPECT_NE(run.Output.find(c.mentions), std::string::npos) << c.name << ": names the file or field\n"
                                                                  << run.Output;
        std::string errors;
        std::istringstream in(run.Output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("gearsaw: ", 0) == 0) errors += line + "\n";
        EXPECT_EQ(Lines(errors), 1) << c.name << ": one message\n" << run.Output;
    }
}

TEST(CliTest, ADamagedProgressDatabaseIsMovedAsideAndTheGameStartsFresh) {
    gametest::TempFolder data;
    const std::string junk = "this is not a database, it is a shopping list: bolts, saws, paint\n";
    std::ofstream(data.Path() / "progress.db", std::ios::binary) << junk;
    const Outcome run = RunGearsaw("--data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("warning"), std::string::npos) << run.Output;
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(data.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("progress.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            ++aside;
            EXPECT_EQ(ReadFile(entry.path()), junk) << "kept byte for byte";
        }
    }
    EXPECT_EQ(aside, 1);
    EXPECT_NE(ReadFile(data.Path() / "progress.db").rfind("SQLite format 3", 0), std::string::npos)
        << "a working store replaces it";
}

} // namespace
