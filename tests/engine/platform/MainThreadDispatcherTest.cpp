// The main-thread dispatcher: order across producer threads, delays on the drainer's clock, actions that post.
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/PlatformLog.h"

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using engine::MainThreadDispatcher;

namespace {

// Four producers post while this thread drains, so posting and draining overlap. Order is promised
// within one producer only, which is why each gets its own list instead of one shared sequence.
TEST(MainThreadDispatcher, KeepsEachProducersOrderAcrossThreads) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 3000;
    MainThreadDispatcher dispatcher;
    std::vector<std::vector<int>> ran(kProducers); // written only by the draining thread
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) dispatcher.Post([&ran, p, i] { ran[p].push_back(i); });
            ++finished;
        });
    double now = 0.0;
    for (bool done = false; !done;) {
        // Read before the drain: a producer raises the count after its last Post, so once all four
        // are counted nothing more can arrive, and an empty queue after the drain ends the loop.
        done = finished == kProducers;
        dispatcher.Drain(now += 1.0 / 60.0);
        done = done && dispatcher.PendingCount() == 0;
    }
    // Joined ahead of the checks because a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the process.
    for (auto& producer : producers) producer.join();

    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(ran[p].size(), static_cast<std::size_t>(kPerProducer)) << "producer " << p;
        for (int i = 0; i < kPerProducer; ++i) ASSERT_EQ(ran[p][i], i) << "producer " << p;
    }
}

TEST(MainThreadDispatcher, RunsDelayedActionsOnceDueInPostingOrder) {
    MainThreadDispatcher dispatcher;
    std::string ran;
    auto note = [&ran](char c) { return [&ran, c] { ran += c; }; };
    dispatcher.Drain(10.0); // the clock delays count from
    dispatcher.Post(note('a'), 0.5);
    dispatcher.Post(note('b'), 0.25);
    dispatcher.Post(note('c'));
    dispatcher.Post(note('d'), 0.25);
    dispatcher.Post(note('e'), -1.0);
    dispatcher.Post(note('f'), std::nan(""));

    struct Step {
        double Now;
        const char* RanSoFar;
    };
    // With the clock at 10, 'b' and 'd' fall due at 10.25 and 'a' at 10.5; the negative and NaN
    // delays count as none, so 'e' and 'f' run with 'c'. These times are exact in binary, so the
    // steps also show that an action runs when the clock equals its due time.
    for (Step step : {Step{10.0, "cef"}, {10.125, "cef"}, {10.25, "cefbd"}, {10.5, "cefbda"}}) {
        dispatcher.Drain(step.Now);
        EXPECT_EQ(ran, step.RanSoFar) << "at " << step.Now;
    }

    // Several due at once run in the order they were posted, not the order they fell due.
    ran.clear();
    dispatcher.Post(note('x'), 2.0);
    dispatcher.Post(note('y'), 1.0);
    dispatcher.Post(note('z'));
    dispatcher.Drain(20.0);
    EXPECT_EQ(ran, "xyz");
    EXPECT_EQ(dispatcher.PendingCount(), 0u);
}

TEST(MainThreadDispatcher, ActionsPostedWhileDrainingWaitForTheNextDrain) {
    MainThreadDispatcher dispatcher;
    std::string ran;
    dispatcher.Post([&] {
        ran += 'a';
        dispatcher.Post([&] {
            ran += 'b';
            dispatcher.Post([&] { ran += 'c'; });
        });
        dispatcher.Post([&] { ran += 'd'; }, 0.5); // counts from the drain it was posted in
    });
    struct Step {
        double Now;
        const char* RanSoFar;
    };
    // The second drain repeats the time 1.0: 'b' needs a new drain, not a later clock. 'd' was
    // posted at 1.0 with a delay of 0.5, so it waits for 1.5.
    for (Step step : {Step{1.0, "a"}, {1.0, "ab"}, {1.25, "abc"}, {1.5, "abcd"}}) {
        dispatcher.Drain(step.Now);
        EXPECT_EQ(ran, step.RanSoFar) << "at " << step.Now;
    }
}

TEST(MainThreadDispatcher, AFailingActionDoesNotDropTheOthers) {
    MainThreadDispatcher dispatcher;
    std::string ran;
    dispatcher.Post([&] { ran += 'a'; });
    dispatcher.Post([] { throw std::runtime_error("callback failed"); });
    dispatcher.Post([&] { ran += 'b'; });
    // The count covers the whole process, so the test compares against its value before the drain.
    const int warnings = engine::PlatformLog::WarningCount();
    dispatcher.Drain(0.0);
    EXPECT_EQ(ran, "ab");
    EXPECT_EQ(engine::PlatformLog::WarningCount(), warnings + 1);
}

} // namespace
