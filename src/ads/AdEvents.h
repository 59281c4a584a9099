// The event records of the three ad formats. A global record per format hears of every request; each request gets
// a reusable per-request record whose lists are the global ones plus the requester's callbacks, and the adapter
// raises that record's events as the network reports.
#pragma once
#include <functional>
#include <string>
#include <tuple>

#include "engine/core/Event.h"

/// A network error: a code and a description; a code given as text that does not parse reads 0.
struct IAdNetworkError {
    int code = 0;
    std::string description;

    IAdNetworkError() = default;
    IAdNetworkError(int i_Code, std::string i_Description) : code(i_Code), description(std::move(i_Description)) {}
    IAdNetworkError(const std::string& i_Code, std::string i_Description);
    /// "code : description".
    std::string ToString() const;
};

class RewardVideoEvents {
public:
    using PlacementCallback = std::function<void(const std::string&)>;
    using CloseCallback = std::function<void(const std::string&, bool)>;
    using FailCallback = std::function<void(const std::string&, const IAdNetworkError&)>;

    std::string PlacementId = "None";
    engine::Event<const std::string&> SuccessEvent;
    engine::Event<const std::string&> OpenEvent;
    /// The placement and whether the video earned its reward.
    engine::Event<const std::string&, bool> CloseEvent;
    engine::Event<const std::string&, const IAdNetworkError&> FailEvent;

    void OnSuccess() { SuccessEvent.Raise(PlacementId); }
    void OnOpened() { OpenEvent.Raise(PlacementId); }
    void OnClosed(bool i_IsRVSuccess) { CloseEvent.Raise(PlacementId, i_IsRVSuccess); }
    void OnFailed(const IAdNetworkError& i_Error) { FailEvent.Raise(PlacementId, i_Error); }

    /// The events, in the order ResetCallbacks takes their callbacks.
    static constexpr auto Events() {
        return std::tuple{&RewardVideoEvents::SuccessEvent, &RewardVideoEvents::OpenEvent,
                          &RewardVideoEvents::CloseEvent, &RewardVideoEvents::FailEvent};
    }
    /// The lists become copies of the global record's with the given callbacks added (absent ones add nothing);
    /// the placement is taken unless it is "None", which keeps the previous one.
    void ResetCallbacks(const RewardVideoEvents& i_GlobalEvents, PlacementCallback i_Success, PlacementCallback i_Open,
                        CloseCallback i_Close, FailCallback i_Fail, const std::string& i_PlacementId);
};

class InterstitialEvents {
public:
    using PlacementCallback = std::function<void(const std::string&)>;
    using FailCallback = std::function<void(const std::string&, const IAdNetworkError&)>;

    std::string PlacementId = "None";
    engine::Event<const std::string&> OpenEvent;
    engine::Event<const std::string&> CloseEvent;
    engine::Event<const std::string&> ShownEvent;
    engine::Event<const std::string&, const IAdNetworkError&> ShownFailEvent;

    void OnOpened() { OpenEvent.Raise(PlacementId); }
    void OnClosed() { CloseEvent.Raise(PlacementId); }
    void OnShownSuccess() { ShownEvent.Raise(PlacementId); }
    void OnShownFailed(const IAdNetworkError& i_Error) { ShownFailEvent.Raise(PlacementId, i_Error); }

    /// The events, in the order ResetCallbacks takes their callbacks.
    static constexpr auto Events() {
        return std::tuple{&InterstitialEvents::ShownEvent, &InterstitialEvents::OpenEvent,
                          &InterstitialEvents::CloseEvent, &InterstitialEvents::ShownFailEvent};
    }
    /// As RewardVideoEvents::ResetCallbacks.
    void ResetCallbacks(const InterstitialEvents& i_GlobalEvents, PlacementCallback i_Shown, PlacementCallback i_Open,
                        PlacementCallback i_Close, FailCallback i_ShownFail, const std::string& i_PlacementId);
};

class BannerEvents {
public:
    using PlacementCallback = std::function<void(const std::string&)>;
    using FailCallback = std::function<void(const std::string&, const IAdNetworkError&)>;

    std::string PlacementId = "None";
    engine::Event<const std::string&> DestroyedEvent;
    engine::Event<const std::string&> ShownEvent;
    engine::Event<const std::string&> HiddenEvent;
    engine::Event<const std::string&, const IAdNetworkError&> FailedEvent;

    void OnDestroyed() { DestroyedEvent.Raise(PlacementId); }
    void OnShown() { ShownEvent.Raise(PlacementId); }
    void OnHidden() { HiddenEvent.Raise(PlacementId); }
    void OnFailed(const IAdNetworkError& i_Error) { FailedEvent.Raise(PlacementId, i_Error); }

    /// The events, in the order ResetCallbacks takes their callbacks.
    static constexpr auto Events() {
        return std::tuple{&BannerEvents::ShownEvent, &BannerEvents::HiddenEvent, &BannerEvents::FailedEvent,
                          &BannerEvents::DestroyedEvent};
    }
    /// As RewardVideoEvents::ResetCallbacks.
    void ResetCallbacks(const BannerEvents& i_GlobalEvents, PlacementCallback i_Shown, PlacementCallback i_Hidden,
                        FailCallback i_Failed, PlacementCallback i_Destroyed, const std::string& i_PlacementId);
};
