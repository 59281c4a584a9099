// The game killed at random moments of play: the progress store always opens again without damage, and the next
// run starts with at least the coins the counter showed when the process died.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/GameTestSupport.h"

namespace fs = std::filesystem;

namespace {

/// The coins of every "coins N" line the autopilot printed, in order.
std::vector<int> TracedCoins(const std::string& i_Output) {
    std::vector<int> coins;
    std::istringstream in(i_Output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("coins ", 0) == 0) coins.push_back(std::atoi(line.c_str() + 6));
    return coins;
}

/// Runs a second game on the data folder to its end; its exit code and output.
std::pair<int, std::string> RunSecondGame(const fs::path& i_Data) {
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -s KILL 60 '") +
                                GEARSAW_BINARY + "' --headless --autoplay --levels 3 --trace-coins --data-dir '" +
                                i_Data.string() + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, output};
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

/// Starts the autopilot on the data folder and kills it (SIGKILL) `i_Delay` after the moment chosen: its start, or
/// with `i_AfterEarning` the first change of its coins (so a slow build still gets as far as earning). With
/// `i_WhilePlaying`, that is called once the coins first change, while the game plays on. Its output until then.
std::string PlayAndKill(const fs::path& i_Data, uint32_t i_Seed, bool i_AfterEarning, std::chrono::milliseconds i_Delay,
                        const std::function<void()>& i_WhilePlaying = {}) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string seed = std::to_string(i_Seed), data = i_Data.string();
        execl(GEARSAW_BINARY, GEARSAW_BINARY, "--headless", "--autoplay", "--levels", "100000", "--trace-coins",
              "--seed", seed.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    using Clock = std::chrono::steady_clock;
    std::string output;
    const auto giveUp = Clock::now() + std::chrono::seconds(120);
    auto deadline = i_AfterEarning ? giveUp : Clock::now() + i_Delay;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, int(left.count())) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            output.append(buffer, size_t(n));
            if (i_AfterEarning && deadline == giveUp && TracedCoins(output).size() >= 2) {
                if (i_WhilePlaying) i_WhilePlaying();
                deadline = std::min(giveUp, Clock::now() + i_Delay);
            }
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(n));
    close(out[0]);
    return output;
}

TEST(KillTest, KillingTheGameMidPlayNeverDamagesTheStoreNorLosesShownCoins) {
    gametest::TempFolder data;
    std::mt19937 random(20261223);
    int lastShown = 0, highest = 0;
    for (uint32_t round = 1; round <= 8; ++round) {
        // Every third run dies early, during start-up or its first seconds; the others at a random moment after
        // they first earned coins, mid-level or mid-flight of the coins.
        const bool afterEarning = round % 3 != 0;
        const auto delay = std::chrono::milliseconds(afterEarning ? random() % 1200 : 50 + random() % 400);
        const std::vector<int> coins = TracedCoins(PlayAndKill(data.Path(), round, afterEarning, delay));
        if (afterEarning) {
            EXPECT_GE(coins.size(), 2u) << "round " << round << " earned coins before it was killed";
        }
        if (!coins.empty()) {
            EXPECT_GE(coins.front(), lastShown) << "round " << round << " started with fewer coins than were shown";
            lastShown = coins.back();
            highest = std::max(highest, lastShown);
        }
        for (const auto& entry : fs::directory_iterator(data.Path()))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << "round " << round << ": the store was found damaged and moved aside: " << entry.path();
    }
    EXPECT_GT(highest, 0) << "the runs earned coins, so the check had something to lose";
}

// A second game started on the folder while the first plays says so and exits non-zero without touching the save;
// the first's coins, as its counter showed them, are all there at the next start.
TEST(KillTest, ASecondGameOnTheFolderIsRefusedAndNoShownCoinIsLost) {
    gametest::TempFolder data;
    int lastShown = 0;
    for (uint32_t round = 1; round <= 3; ++round) {
        std::pair<int, std::string> second;
        const std::vector<int> coins = TracedCoins(PlayAndKill(data.Path(), round, true, std::chrono::milliseconds(300),
                                                               [&] { second = RunSecondGame(data.Path()); }));
        ASSERT_GE(coins.size(), 2u) << "round " << round;
        EXPECT_GE(coins.front(), lastShown) << "round " << round << " started with fewer coins than were shown";
        lastShown = coins.back();
        EXPECT_EQ(second.first, 1) << second.second;
        EXPECT_NE(second.second.find("another gearsaw is already running"), std::string::npos) << second.second;
        EXPECT_TRUE(TracedCoins(second.second).empty()) << "the second game never played";
    }
    const std::vector<int> next = TracedCoins(PlayAndKill(data.Path(), 9, false, std::chrono::milliseconds(3000)));
    ASSERT_FALSE(next.empty());
    EXPECT_GE(next.front(), lastShown);
}

} // namespace
