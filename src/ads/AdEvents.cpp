#include "ads/AdEvents.h"

#include <charconv>

namespace {

// The requester's callbacks are keyed by the record itself: a record holds at most one of each at a time.
template <class E, class F> void AddCallback(E& i_Event, const void* i_Owner, F&& i_Callback) {
    if (i_Callback) i_Event.Subscribe(i_Owner, std::forward<F>(i_Callback));
}

void TakePlacement(std::string& io_Placement, const std::string& i_PlacementId) {
    if (i_PlacementId != "None") io_Placement = i_PlacementId;
}

} // namespace

IAdNetworkError::IAdNetworkError(const std::string& i_Code, std::string i_Description)
    : description(std::move(i_Description)) {
    int value = 0;
    const char* end = i_Code.data() + i_Code.size();
    auto [ptr, ec] = std::from_chars(i_Code.data(), end, value);
    code = (ec == std::errc() && ptr == end) ? value : 0;
}

std::string IAdNetworkError::ToString() const { return std::to_string(code) + " : " + description; }

void RewardVideoEvents::ResetCallbacks(const RewardVideoEvents& i_GlobalEvents, PlacementCallback i_Success,
                                       PlacementCallback i_Open, CloseCallback i_Close, FailCallback i_Fail,
                                       const std::string& i_PlacementId) {
    SuccessEvent = i_GlobalEvents.SuccessEvent;
    OpenEvent = i_GlobalEvents.OpenEvent;
    CloseEvent = i_GlobalEvents.CloseEvent;
    FailEvent = i_GlobalEvents.FailEvent;
    AddCallback(SuccessEvent, this, std::move(i_Success));
    AddCallback(OpenEvent, this, std::move(i_Open));
    AddCallback(CloseEvent, this, std::move(i_Close));
    AddCallback(FailEvent, this, std::move(i_Fail));
    TakePlacement(PlacementId, i_PlacementId);
}

void InterstitialEvents::ResetCallbacks(const InterstitialEvents& i_GlobalEvents, PlacementCallback i_Shown,
                                        PlacementCallback i_Open, PlacementCallback i_Close, FailCallback i_ShownFail,
                                        const std::string& i_PlacementId) {
    OpenEvent = i_GlobalEvents.OpenEvent;
    CloseEvent = i_GlobalEvents.CloseEvent;
    ShownEvent = i_GlobalEvents.ShownEvent;
    ShownFailEvent = i_GlobalEvents.ShownFailEvent;
    AddCallback(ShownEvent, this, std::move(i_Shown));
    AddCallback(OpenEvent, this, std::move(i_Open));
    AddCallback(CloseEvent, this, std::move(i_Close));
    AddCallback(ShownFailEvent, this, std::move(i_ShownFail));
    TakePlacement(PlacementId, i_PlacementId);
}

void BannerEvents::ResetCallbacks(const BannerEvents& i_GlobalEvents, PlacementCallback i_Shown,
                                  PlacementCallback i_Hidden, FailCallback i_Failed, PlacementCallback i_Destroyed,
                                  const std::string& i_PlacementId) {
    DestroyedEvent = i_GlobalEvents.DestroyedEvent;
    ShownEvent = i_GlobalEvents.ShownEvent;
    HiddenEvent = i_GlobalEvents.HiddenEvent;
    FailedEvent = i_GlobalEvents.FailedEvent;
    AddCallback(ShownEvent, this, std::move(i_Shown));
    AddCallback(HiddenEvent, this, std::move(i_Hidden));
    AddCallback(FailedEvent, this, std::move(i_Failed));
    AddCallback(DestroyedEvent, this, std::move(i_Destroyed));
    TakePlacement(PlacementId, i_PlacementId);
}
