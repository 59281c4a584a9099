// The interstitial part of the MAX adapter: loads on the ads manager's request, shows when ready (or asks for a
// load), retries failed loads after 2, 4, 8, 16, 16 … seconds and mutes the game while the interstitial plays.
#pragma once
#include <atomic>
#include <string>

#include "ads/AdAudioMute.h"
#include "ads/AdEvents.h"
#include "ads/AdNetworkPart.h"
#include "ads/IAdParts.h"

class MAXInterstitial : public AdNetworkPart, public IInterstitial {
public:
    /// The placement name used when a request names none.
    std::string AndroidPlacementId = "interstitial_android";
    /// Kept with the layout; not read.
    std::string IOSPlacementId = "interstitial_ios";

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(InterstitialEvents& i_InterstitialEvents, bool i_IsDummyAd) override;
    void LoadInterstitial() override;
    void SimulateShownSuccessAndClose() override;
    void SimulateFailedInterstitialLoad() override;

    int RetryAttempt() const { return m_RetryAttempt; }
    double RetryDelay() const { return m_RetryDelay; }

    static void Reflect(engine::FieldList<MAXInterstitial>& f);

private:
    const std::string& AdUnit() const;
    InterstitialEvents& Record();
    void PrepareSimulatedRecord();

    void onAdLoaded();
    void onAdLoadFailed();
    void onAdDisplayed();
    void onAdDisplayFailed(int i_ErrorCode);
    void onAdHidden();

    InterstitialEvents* m_InterstitialEventsDummy = nullptr;
    InterstitialEvents m_SimulatedEvents;
    std::atomic<int> m_RetryAttempt{0};
    std::atomic<double> m_RetryDelay{0.0};
    AdAudioMute m_AudioMute;
};
