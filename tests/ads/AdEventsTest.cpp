// The per-request ad event records: a reset copies the global record's lists and adds each requester callback to
// its own event, a later reset replaces those callbacks, and the placement "None" keeps the previous one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdEvents.h"

namespace {

using Log = std::vector<std::string>;

// A handler for any of the records' events: it logs its name and the placement it was raised with.
auto Note(Log& io_Log, std::string i_Name) {
    return [&io_Log, i_Name](const std::string& i_Placement, const auto&...) {
        io_Log.push_back(i_Name + "@" + i_Placement);
    };
}

} // namespace

TEST(AdEvents, AResetCopiesTheGlobalListsAndAddsEachCallbackToItsOwnEvent) {
    const IAdNetworkError error(3, "no fill");
    Log log;
    {
        RewardVideoEvents global, request;
        global.SuccessEvent.Subscribe(&global, Note(log, "global success"));
        global.OpenEvent.Subscribe(&global, Note(log, "global open"));
        global.CloseEvent.Subscribe(&global, Note(log, "global close"));
        global.FailEvent.Subscribe(&global, Note(log, "global fail"));
        request.ResetCallbacks(global, Note(log, "success"), Note(log, "open"), Note(log, "close"), Note(log, "fail"),
                               "Shop");
        request.OnSuccess();
        request.OnOpened();
        request.OnClosed(true);
        request.OnFailed(error);
        EXPECT_EQ(log, (Log{"global success@Shop", "success@Shop", "global open@Shop", "open@Shop", "global close@Shop",
                            "close@Shop", "global fail@Shop", "fail@Shop"}))
            << "rewarded video";
    }
    log.clear();
    {
        InterstitialEvents global, request;
        global.ShownEvent.Subscribe(&global, Note(log, "global shown"));
        global.OpenEvent.Subscribe(&global, Note(log, "global open"));
        global.CloseEvent.Subscribe(&global, Note(log, "global close"));
        global.ShownFailEvent.Subscribe(&global, Note(log, "global shown fail"));
        request.ResetCallbacks(global, Note(log, "shown"), Note(log, "open"), Note(log, "close"),
                               Note(log, "shown fail"), "Win");
        request.OnShownSuccess();
        request.OnOpened();
        request.OnClosed();
        request.OnShownFailed(error);
        EXPECT_EQ(log, (Log{"global shown@Win", "shown@Win", "global open@Win", "open@Win", "global close@Win",
                            "close@Win", "global shown fail@Win", "shown fail@Win"}))
            << "interstitial";
    }
    log.clear();
    {
        BannerEvents global, request;
        global.ShownEvent.Subscribe(&global, Note(log, "global shown"));
        global.HiddenEvent.Subscribe(&global, Note(log, "global hidden"));
        global.FailedEvent.Subscribe(&global, Note(log, "global failed"));
        global.DestroyedEvent.Subscribe(&global, Note(log, "global destroyed"));
        request.ResetCallbacks(global, Note(log, "shown"), Note(log, "hidden"), Note(log, "failed"),
                               Note(log, "destroyed"), "Menu");
        request.OnShown();
        request.OnHidden();
        request.OnFailed(error);
        request.OnDestroyed();
        EXPECT_EQ(log, (Log{"global shown@Menu", "shown@Menu", "global hidden@Menu", "hidden@Menu",
                            "global failed@Menu", "failed@Menu", "global destroyed@Menu", "destroyed@Menu"}))
            << "banner";
    }
}

// The record is reused request after request: the callbacks of the last request are the only ones it holds.
TEST(AdEvents, AnotherResetReplacesTheCallbacksAndNoneKeepsThePlacement) {
    Log log;
    BannerEvents global, request;
    global.ShownEvent.Subscribe(&global, Note(log, "global shown"));
    request.ResetCallbacks(global, Note(log, "first"), Note(log, "first hidden"), nullptr, nullptr, "Menu");
    request.ResetCallbacks(global, nullptr, Note(log, "second hidden"), nullptr, nullptr, "None");
    request.OnShown();
    request.OnHidden();
    EXPECT_EQ(log, (Log{"global shown@Menu", "second hidden@Menu"}));
    EXPECT_EQ(global.HiddenEvent.Count(), 0u) << "the global record is only read";
}
