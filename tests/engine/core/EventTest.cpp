// Class-wide events: subscribe, unsubscribe, raising with none, and changes made while raising.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

using namespace engine;

namespace {
struct Listener {
    std::vector<int> Got;
    void onValue(int v) { Got.push_back(v); }
    void onOther(int v) { Got.push_back(-v); }
};
} // namespace

TEST(Event, MemberHandlersAddAndRemoveByObjectAndOperation) {
    Event<int> e;
    e.Raise(1); // nobody listens: harmless
    Listener a, b;
    e.Subscribe(&a, &Listener::onValue);
    e.Subscribe(&a, &Listener::onOther);
    e.Subscribe(&b, &Listener::onValue);
    e.Raise(2);
    e.Unsubscribe(&a, &Listener::onValue);
    e.Unsubscribe(&b, &Listener::onOther); // not there: nothing changes
    e.Raise(3);
    EXPECT_EQ(a.Got, (std::vector<int>{2, -2, -3}));
    EXPECT_EQ(b.Got, (std::vector<int>{2, 3}));
}

TEST(Event, ChangesDuringARaiseApplyAfterIt) {
    Event<> e;
    std::vector<int> order;
    int owner1 = 0, owner2 = 0, owner3 = 0;
    e.Subscribe(&owner1, [&] {
        order.push_back(1);
        e.Unsubscribe(&owner2);                            // removed before its turn: not called
        e.Subscribe(&owner3, [&] { order.push_back(3); }); // added now: first called next raise
    });
    e.Subscribe(&owner2, [&] { order.push_back(2); });
    e.Raise();
    EXPECT_EQ(order, std::vector<int>{1});
    e.Raise();
    EXPECT_EQ(order, (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(e.Count(), 3u) << "owner1 plus owner3 twice";
}
