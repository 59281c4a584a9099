// The per-request ad event records: a reset copies the global record's lists and adds each requester callback to
// its own event, a later reset replaces those callbacks, and the placement "None" keeps the previous one.
#include <array>
#include <string>
#include <tuple>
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

// Resets a request record against a global record with a handler on every event, the requester's callbacks named
// `i_Names` in the order ResetCallbacks takes them, raises the events through `i_Raise`, and returns what ran.
template <class Record> Log ResetAndRaise(const std::array<const char*, 4>& i_Names, void (*i_Raise)(Record&)) {
    Log log;
    Record global, request;
    std::apply([&](auto... i_Events) { ((global.*i_Events).Subscribe(&global, Note(log, "global")), ...); },
               Record::Events());
    request.ResetCallbacks(global, Note(log, i_Names[0]), Note(log, i_Names[1]), Note(log, i_Names[2]),
                           Note(log, i_Names[3]), "Shop");
    i_Raise(request);
    return log;
}

} // namespace

// Raised in the order of the callbacks, each event runs the global handler, then its own callback.
TEST(AdEvents, AResetCopiesTheGlobalListsAndAddsEachCallbackToItsOwnEvent) {
    const Log expected = {"global@Shop", "first@Shop", "global@Shop", "second@Shop",
                          "global@Shop", "third@Shop", "global@Shop", "fourth@Shop"};
    const std::array<const char*, 4> names = {"first", "second", "third", "fourth"};
    EXPECT_EQ(ResetAndRaise<RewardVideoEvents>(names,
                                               [](RewardVideoEvents& r) {
                                                   r.OnSuccess();
                                                   r.OnOpened();
                                                   r.OnClosed(true);
                                                   r.OnFailed(IAdNetworkError(3, "no fill"));
                                               }),
              expected)
        << "rewarded video: success, open, close, fail";
    EXPECT_EQ(ResetAndRaise<InterstitialEvents>(names,
                                                [](InterstitialEvents& r) {
                                                    r.OnShownSuccess();
                                                    r.OnOpened();
                                                    r.OnClosed();
                                                    r.OnShownFailed(IAdNetworkError(3, "no fill"));
                                                }),
              expected)
        << "interstitial: shown, open, close, shown fail";
    EXPECT_EQ(ResetAndRaise<BannerEvents>(names,
                                          [](BannerEvents& r) {
                                              r.OnShown();
                                              r.OnHidden();
                                              r.OnFailed(IAdNetworkError(3, "no fill"));
                                              r.OnDestroyed();
                                          }),
              expected)
        << "banner: shown, hidden, failed, destroyed";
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
