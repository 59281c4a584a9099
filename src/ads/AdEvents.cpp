#include "ads/AdEvents.h"

#include <charconv>
#include <tuple>
#include <utility>

namespace {

// The requester's callbacks are keyed by the record itself: a record holds at most one of each at a time.
template <class E, class F> void AddCallback(E& i_Event, const void* i_Owner, F&& i_Callback) {
    if (i_Callback) i_Event.Subscribe(i_Owner, std::forward<F>(i_Callback));
}

// Every list of the record becomes a copy of the global record's, then gets the requester's callback for it (the
// callbacks come in the order of Record::Events()); the placement is taken unless it is "None".
template <class Record, class... Callbacks>
void ResetEvents(Record& io_Record, const Record& i_Global, const std::string& i_PlacementId,
                 Callbacks&&... i_Callbacks) {
    static_assert(sizeof...(Callbacks) == std::tuple_size_v<decltype(Record::Events())>, "one callback per event");
    std::apply(
        [&](auto... i_Events) {
            ((io_Record.*i_Events = i_Global.*i_Events), ...);
            (AddCallback(io_Record.*i_Events, &io_Record, std::forward<Callbacks>(i_Callbacks)), ...);
        },
        Record::Events());
    if (i_PlacementId != "None") io_Record.PlacementId = i_PlacementId;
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
    ResetEvents(*this, i_GlobalEvents, i_PlacementId, std::move(i_Success), std::move(i_Open), std::move(i_Close),
                std::move(i_Fail));
}

void InterstitialEvents::ResetCallbacks(const InterstitialEvents& i_GlobalEvents, PlacementCallback i_Shown,
                                        PlacementCallback i_Open, PlacementCallback i_Close, FailCallback i_ShownFail,
                                        const std::string& i_PlacementId) {
    ResetEvents(*this, i_GlobalEvents, i_PlacementId, std::move(i_Shown), std::move(i_Open), std::move(i_Close),
                std::move(i_ShownFail));
}

void BannerEvents::ResetCallbacks(const BannerEvents& i_GlobalEvents, PlacementCallback i_Shown,
                                  PlacementCallback i_Hidden, FailCallback i_Failed, PlacementCallback i_Destroyed,
                                  const std::string& i_PlacementId) {
    ResetEvents(*this, i_GlobalEvents, i_PlacementId, std::move(i_Shown), std::move(i_Hidden), std::move(i_Failed),
                std::move(i_Destroyed));
}
