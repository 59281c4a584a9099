// The ads section of the game configuration: the dummy-ads switch, and the ad switches and counters that live in
// the remote settings (reading gives the remote value, writing sets that value's default). The remote-backed ones
// are defined in ads/AdsMediationRemoteSwitches.cpp, above the remote settings: a program that uses them links the
// ads library.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Event.h"

class AdsMediationVariablesEditor {
public:
    /// Dummy ads replace the network; true only in a development build with the flag set.
    bool UseDummyAdsOnDevice() const;
    /// The flag as set, whatever the build.
    bool ForceUseDummyAdsOnDevice() const { return m_UseDummyAdsOnDevice; }
    void SetForceUseDummyAdsOnDevice(bool i_Use);
    void ToggleForceUseDummyAdsOnDevice() { SetForceUseDummyAdsOnDevice(!m_UseDummyAdsOnDevice); }
    /// Raised with the new flag whenever the developer test suite changes it.
    static inline engine::Event<bool> OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent;

    bool IsAdsEnabled() const;
    void SetIsAdsEnabled(bool i_Default);
    bool IsBannerEnabled() const;
    void SetIsBannerEnabled(bool i_Default);
    bool IsInterstitialEnabled() const;
    void SetIsInterstitialEnabled(bool i_Default);
    bool IsRewardVideosEnabled() const;
    void SetIsRewardVideosEnabled(bool i_Default);
    int InterstitialMinLevel() const;
    void SetInterstitialMinLevel(int i_Default);
    /// Seconds.
    int RewardVideoCoolDown() const;
    void SetRewardVideoCoolDown(int i_Default);
    /// Seconds.
    int InterstitialCoolDown() const;
    void SetInterstitialCoolDown(int i_Default);

    static void Reflect(engine::FieldList<AdsMediationVariablesEditor>& f);

private:
    bool m_UseDummyAdsOnDevice = false;
};
