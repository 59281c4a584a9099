// A scripted mediation adapter for the ad rules: it reports initialisation from a thread of its own through the
// manager's main-thread dispatcher, as a network adapter does, and records what it was asked to show.
#pragma once
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/IMediationNetwork.h"
#include "ads/MainThreadDispatcherBehaviour.h"

class FakeMediationNetwork : public IMediationNetwork {
public:
    MainThreadDispatcherBehaviour* Dispatcher = nullptr;
    bool RewardVideoAvailable = true;
    bool InterstitialAvailable = true;
    /// The network fails to show the next banners or interstitials with this error.
    bool FailBanner = false;
    bool FailInterstitial = false;
    IAdNetworkError ShowError{-2, "no fill"};
    int InitCalls = 0;
    int InterstitialLoads = 0;
    std::vector<std::string> InterstitialsShown;
    std::vector<std::string> RewardVideosShown;
    RewardVideoEvents* LastRewardVideo = nullptr;
    std::vector<bool> Pauses;

    bool IsInit() const override { return m_IsInit; }
    void SetIsInit(bool i_Value) override { m_IsInit = i_Value; }
    void Init(std::function<void()> i_InitializedCallback) override {
        ++InitCalls;
        // The network answers on its own thread; the answer reaches the game on the next frame.
        std::thread network([this, cb = std::move(i_InitializedCallback)] {
            if (Dispatcher) Dispatcher->Enqueue(cb);
        });
        network.join();
    }
    void OnApplicationPause(bool i_Pause) override { Pauses.push_back(i_Pause); }
    bool IsInterstitialAvailable() override { return InterstitialAvailable; }
    bool IsRewardVideoAvailable() override { return RewardVideoAvailable; }
    void ShowBanner(BannerEvents& i_Events) override {
        if (FailBanner)
            i_Events.OnFailed(ShowError);
        else
            i_Events.OnShown();
    }
    void ShowInterstitial(InterstitialEvents& i_Events, bool) override {
        if (FailInterstitial) {
            i_Events.OnShownFailed(ShowError);
            return;
        }
        InterstitialsShown.push_back(i_Events.PlacementId);
        i_Events.OnOpened();
        i_Events.OnShownSuccess();
        i_Events.OnClosed();
    }
    void ShowRewardVideo(RewardVideoEvents& i_Events, bool) override {
        RewardVideosShown.push_back(i_Events.PlacementId);
        LastRewardVideo = &i_Events;
        i_Events.OnOpened();
    }
    void HideBanner() override {}
    void DestroyBanner() override {}
    void LoadInterstitial() override { ++InterstitialLoads; }
    engine::Event<>& OnInterstitialAdReadyEvent() override { return m_Ready; }
    engine::Event<>& OnInitializedCallback() override { return m_Initialized; }

private:
    bool m_IsInit = false;
    engine::Event<> m_Ready;
    engine::Event<> m_Initialized;
};
