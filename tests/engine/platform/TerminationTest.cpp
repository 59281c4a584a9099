// A stop asked for from outside is heard, and a second one still kills: each case runs in a child process of its
// own, so the signals reach only it.
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/platform/Termination.h"

namespace {

TEST(TerminationDeathTest, TermAndIntAreHeardAndASecondSignalStillKills) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int number : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                if (engine::Termination::Requested()) std::_Exit(3);
                engine::Termination::Install();
                std::raise(number);
                std::_Exit(engine::Termination::Requested() ? 0 : 4);
            },
            ::testing::ExitedWithCode(0), "")
            << "signal " << number;
        EXPECT_EXIT(
            {
                engine::Termination::Install();
                std::raise(number);
                std::raise(number);
                std::_Exit(5);
            },
            ::testing::KilledBySignal(number), "")
            << "signal " << number;
    }
}

} // namespace
