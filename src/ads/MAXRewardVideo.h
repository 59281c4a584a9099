// The rewarded-video part of the MAX adapter: loads the rewarded ad unit as soon as it is initialised, shows it on
// request, retries failed loads after 2, 4, 8, 16, 16 … seconds, mutes the game while the video plays and reports
// the close 0.05 s after the network's hidden callback with the reward flag the reward callback set.
#pragma once
#include <atomic>
#include <string>

#include "ads/AdAudioMute.h"
#include "ads/AdEvents.h"
#include "ads/AdNetworkPart.h"
#include "ads/IAdParts.h"

class MAXRewardVideo : public AdNetworkPart, public IRewardVideo {
public:
    /// Seconds between the network's hidden callback and the close event.
    static constexpr double kCloseDelaySeconds = 0.05;

    void Initialize() override;
    bool IsRewardVideoAvailable() override;
    void ShowRewardVideo(RewardVideoEvents& i_RewardVideoEvents, bool i_IsDummyAd) override;
    void SimulateShownSuccessAndClose() override;
    void SimulateFailedRewardVideoLoad() override;

    int RetryAttempt() const { return m_RetryAttempt; }
    /// Seconds the last retry waited.
    double RetryDelay() const { return m_RetryDelay; }
    bool IsRVSuccess() const { return m_IsRVSuccess; }
    const AdAudioMute& AudioMute() const { return m_AudioMute; }

    static void Reflect(engine::FieldList<MAXRewardVideo>& f);

private:
    /// The rewarded ad unit of the running platform, from the service settings.
    const std::string& AdUnit() const;
    RewardVideoEvents& Record();
    void PrepareSimulatedRecord();

    // The network's callbacks (network thread; each hands game work to the main thread).
    void onAdLoaded();
    void onAdLoadFailed();
    void onAdDisplayed();
    void onAdDisplayFailed(int i_ErrorCode);
    void onAdReceivedReward();
    void onAdHidden();

    RewardVideoEvents* m_RewardVideoEventsDummy = nullptr;
    RewardVideoEvents m_SimulatedEvents;
    bool m_IsRVSuccess = false;
    std::atomic<int> m_RetryAttempt{0};
    std::atomic<double> m_RetryDelay{0.0};
    AdAudioMute m_AudioMute;
};
