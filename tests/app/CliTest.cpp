// The gearsaw program as a person or a script runs it: damaged or missing asset files stop it with one clear
// message and exit code 2; a damaged progress database is moved aside and the game starts fresh with a warning.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

/// Runs the game headless for a few frames with its output captured (with i_Exactly, only the arguments given), in
/// the folder given or the current one; a run still going after a minute is stopped and reads as exit code -1.
/// i_Unprivileged runs it as "nobody" when the tests run as the superuser, whom file permissions do not bind.
Outcome RunGearsaw(const std::string& i_Arguments, bool i_Exactly = false, const std::string& i_Folder = {},
                   bool i_Unprivileged = false) {
    const std::string user =
        i_Unprivileged && geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string command = (i_Folder.empty() ? std::string() : "cd '" + i_Folder + "' && ") +
                                "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + user + "timeout -s KILL 60 '" +
                                GEARSAW_BINARY + "' " + (i_Exactly ? "" : "--headless --frames 5 ") + i_Arguments +
                                " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.Output.append(buffer, n);
    const int status = pclose(pipe);
    outcome.ExitCode = WIFEXITED(status) && WEXITSTATUS(status) != 137 ? WEXITSTATUS(status) : -1;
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
        {"duplicate key", "config/GameConfig.json",
         [](const std::string& s) {
             std::string t = s;
             const size_t at = t.find("\"CarPartDamage\": ");
             if (at != std::string::npos) t.insert(at, "\"CarPartDamage\": 9, ");
             return t;
         },
         "\"CarPartDamage\" appears twice"},
        {"a number beyond a float", "config/GameConfig.json",
         [](const std::string& s) {
             std::string t = s;
             const size_t at = t.find("\"CarPartDamage\": 0.06");
             if (at != std::string::npos) t.replace(at + 17, 4, "1e308");
             return t;
         },
         "CarPartDamage: number out of range"},
        {"a billion pooled objects", "scenes/Main.json",
         [](const std::string& s) {
             std::string t = s;
             const size_t at = t.find("\"InitialQuantity\": ");
             if (at != std::string::npos) t.insert(at + 19, "1000000000, \"Unused\": ");
             return t;
         },
         "InitialQuantity: out of range"},
        {"a billion confetti", "ui/Screen_LevelCompletedReward.json",
         [](const std::string& s) {
             std::string t = s;
             const size_t at = t.find("\"Count\": 40");
             if (at != std::string::npos) t.replace(at + 9, 2, "1000000000");
             return t;
         },
         "Count: out of range"},
        {"no levels", "config/GameConfig.json",
         [](const std::string& s) {
             std::string t = s;
             const size_t at = t.find("\"Levels\": [");
             const size_t end = t.find(']', at);
             if (at != std::string::npos && end != std::string::npos) t.replace(at, end + 1 - at, "\"Levels\": []");
             return t;
         },
         "the level list is empty"},
        {"deeply nested children", "prefabs/Car.json",
         [](const std::string& s) {
             std::string deep;
             for (int i = 0; i < 20000; ++i) deep += "{\"children\": [";
             deep += "{}";
             for (int i = 0; i < 20000; ++i) deep += "]}";
             std::string t = s;
             const size_t at = t.find("\"children\": [");
             if (at != std::string::npos) t.insert(at + 13, deep + ", ");
             return t;
         },
         "nested deeper than"},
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

/// Runs the game with its whole command line given (no --headless or --frames added).
Outcome RunExactly(const std::string& i_Arguments) { return RunGearsaw(i_Arguments, true); }

// Every bad value on the command line is refused with a message naming what was wrong, never a 309-digit number.
TEST(CliTest, OutOfRangeOrMalformedValuesAreRefusedWithAPlainMessage) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    const Case cases[] = {
        {"--headless --frames 0", "--frames 0"},
        {"--headless --frames 1 --frame-time nan", "\"nan\" is not a number"},
        {"--headless --frames 1 --frame-time 1e308", "\"1e308\" is out of range (0.0001 to 1 seconds)"},
        {"--headless --frames 1 --frame-time 1e-30", "is out of range"},
        {"--headless --frames 1 --frame-time 0.5s", "is not a number"},
        {"--headless --autoplay --levels 2147483647", "is out of range (1 to 1000000)"},
        {"--headless --frames 1 --level 0", "\"0\" is out of range"},
        {"--headless --frames 1 --seed -1", "is out of range"},
        {"--headless --frames 99999999999", "is out of range"},
        {"--headless --frames 1 --quality ULTRA", "no preset \"ULTRA\" in config/Quality.json (presets: LOW"},
    };
    for (const Case& c : cases) {
        gametest::TempFolder data;
        const Outcome run = RunExactly(std::string(c.arguments) + " --data-dir '" + data.Path().string() + "'");
        EXPECT_NE(run.ExitCode, 0) << c.arguments << "\n" << run.Output;
        EXPECT_NE(run.ExitCode, -1) << c.arguments << ": it ended by itself";
        EXPECT_NE(run.Output.find(c.says), std::string::npos) << c.arguments << "\n" << run.Output;
        EXPECT_EQ(run.Output.find("17976931348623157"), std::string::npos) << c.arguments << "\n" << run.Output;
    }
}

// A data folder that cannot be made is an error, never a silent save into the current folder.
TEST(CliTest, ADataFolderThatCannotBeCreatedIsAnError) {
    gametest::TempFolder work;
    std::ofstream(work.Path() / "blocker") << "a file where the folder should go";
    const Outcome run =
        RunGearsaw("--data-dir '" + (work.Path() / "blocker" / "data").string() + "'", false, work.Path().string());
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("cannot create the data folder"), std::string::npos) << run.Output;
    EXPECT_FALSE(fs::exists(work.Path() / "progress.db"));
    EXPECT_FALSE(fs::exists(work.Path() / "gearsaw.log"));
}

// A screenshot or report that cannot be written to its end (a full device) fails the run; the README's shot recipe
// (a level, the autopilot for some frames, a screenshot) succeeds and its summary counts attempts.
TEST(CliTest, WrittenFilesAreCheckedAndTheShotRecipeSucceeds) {
    for (const char* arguments :
         {"--headless --frames 5 --screenshot /dev/full", "--headless --autoplay --frames 30 --report /dev/full"}) {
        gametest::TempFolder data;
        const Outcome run = RunExactly(std::string(arguments) + " --data-dir '" + data.Path().string() + "'");
        EXPECT_EQ(run.ExitCode, 1) << arguments << "\n" << run.Output;
        EXPECT_NE(run.Output.find("/dev/full"), std::string::npos) << arguments << "\n" << run.Output;
    }
    gametest::TempFolder data;
    const fs::path shot = data.Path() / "shot.png";
    const Outcome run = RunExactly("--level 3 --autoplay --frames 120 --size 320x180 --screenshot '" + shot.string() +
                                   "' --data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("attempts won"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("levels won"), std::string::npos) << run.Output;
    EXPECT_EQ(ReadFile(shot).substr(1, 3), "PNG");
}

// A seeded headless picture is exact: two runs of the same arguments, each with data and cache folders of its own
// (so each draws the item pictures itself), write the same bytes.
TEST(CliTest, TwoSeededPicturesOfTheWonScreenAreTheSame) {
    gametest::TempFolder folder;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string kept = cache ? cache : "";
    std::string shots[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path run = folder.Path() / std::to_string(i);
        setenv("XDG_CACHE_HOME", (run / "cache").c_str(), 1);
        const Outcome outcome =
            RunExactly("--headless --seed 1 --end-level won --size 640x360 --screenshot '" +
                       (run / "won.png").string() + "' --data-dir '" + (run / "data").string() + "'");
        EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
        shots[i] = ReadFile(run / "won.png");
    }
    cache ? setenv("XDG_CACHE_HOME", kept.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    ASSERT_EQ(shots[0].substr(1, 3), "PNG");
    EXPECT_TRUE(shots[0] == shots[1]) << "the two pictures differ";
}

// A log that is a link is never followed (its target keeps its bytes), a pipe in its place or an asset's place
// never hangs start-up, and the previous run's log is kept.
TEST(CliTest, TheLogNeverFollowsALinkAndNoPipeHangsStartUp) {
    gametest::TempFolder data, elsewhere;
    const fs::path target = elsewhere.Path() / "precious.txt";
    std::ofstream(target) << "keep me\n";
    fs::create_symlink(target, data.Path() / "gearsaw.log");
    const std::string dataDir = " --data-dir '" + data.Path().string() + "'";
    EXPECT_EQ(RunGearsaw(dataDir).ExitCode, 0);
    EXPECT_EQ(ReadFile(target), "keep me\n");

    fs::remove(data.Path() / "gearsaw.log");
    ASSERT_EQ(mkfifo((data.Path() / "gearsaw.log").c_str(), 0644), 0);
    const Outcome fifoLog = RunGearsaw(dataDir);
    EXPECT_EQ(fifoLog.ExitCode, 0) << fifoLog.Output;
    EXPECT_NE(fifoLog.Output.find("not a regular file"), std::string::npos) << fifoLog.Output;

    fs::remove(data.Path() / "gearsaw.log");
    EXPECT_EQ(RunGearsaw(dataDir).ExitCode, 0);
    EXPECT_EQ(RunGearsaw(dataDir).ExitCode, 0);
    EXPECT_TRUE(fs::is_regular_file(data.Path() / "gearsaw.log.1")) << "the previous run's log";

    gametest::TempFolder assets;
    fs::copy(GEARSAW_SOURCE_ASSETS, assets.Path(), fs::copy_options::recursive);
    fs::remove(assets.Path() / "config/GameSettings.json");
    ASSERT_EQ(mkfifo((assets.Path() / "config/GameSettings.json").c_str(), 0644), 0);
    const Outcome fifoAsset = RunGearsaw("--assets '" + assets.Path().string() + "'" + dataDir);
    EXPECT_EQ(fifoAsset.ExitCode, 2) << fifoAsset.Output;
    EXPECT_NE(fifoAsset.Output.find("config/GameSettings.json: /: not a regular file"), std::string::npos)
        << fifoAsset.Output;
}

// A save that cannot be written (here a read-only file) is never moved aside; the run warns on the terminal even
// in a release build, and the progress it holds is played from.
TEST(CliTest, AReadOnlySaveIsKeptAndTheTroubleShown) {
    gametest::TempFolder data;
    const std::string dataDir = " --data-dir '" + data.Path().string() + "'";
    ASSERT_EQ(RunGearsaw("--level 7" + dataDir).ExitCode, 0);
    fs::permissions(data.Path() / "progress.db", fs::perms::owner_read | fs::perms::group_read);
    if (geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(data.Path()))
            ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(lchown(data.Path().c_str(), 65534, 65534), 0);
    }
    const Outcome run = RunGearsaw(dataDir, false, {}, true);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("cannot be written"), std::string::npos) << run.Output;
    for (const auto& entry : fs::directory_iterator(data.Path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    EXPECT_NE(ReadFile(data.Path() / "gearsaw.log").find("level 7 loaded"), std::string::npos)
        << "the stored level is played";
}

} // namespace
