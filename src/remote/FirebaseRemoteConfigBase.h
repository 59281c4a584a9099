// The registry of remote values: ad switches and counters, the continue limit and version labels, each with its key
// and default, plus the flush marker that wipes the stored values once when a release changes it.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/ReflectFwd.h"
#include "remote/FirebaseGenericValueType.h"

class FirebaseRemoteConfigBase {
public:
    using DefaultValue = std::variant<bool, int, float, std::string>;

    virtual ~FirebaseRemoteConfigBase() = default;

    /// Fetch cache lifetime in hours; 0 in test mode.
    int FetchTimeSpanHours = 6;
    /// A release that changes this marker wipes every remote value stored on the device once.
    std::string FlushDeviceConfig = "1";
    FirebaseStringValue ConfigVersion{"ConfigVersion", "0.1"};
    FirebaseIntValue MaxContinueAmount{"MaxContinueAmount", 1};
    FirebaseStringValue ABTestVersion{"ABTestVersion", ""};
    FirebaseBoolValue IsAdsEnabled{"IsAdsEnabled", true};
    FirebaseBoolValue IsBannerEnabled{"IsBannerEnabled", false};
    FirebaseBoolValue IsInterstitialEnabled{"IsInterstitialEnabled", false};
    FirebaseBoolValue IsRewardVideosEnabled{"IsRewardVideosEnabled", true};
    FirebaseBoolValue InterstitalSessionStartEnabled{"InterstitalSessionStartEnabled", false};
    FirebaseIntValue InterstitialLevelCompleteCounter{"InterstitialLevelCompleteCounter", 0};
    FirebaseIntValue InterstitialLevelFailedCounter{"InterstitialLevelFailedCounter", 0};
    FirebaseIntValue InterstitialMinLevel{"InterstitialMinLevel", 0};
    /// Seconds.
    FirebaseIntValue RewardVideoCoolDown{"RewardVideoCoolDown", 0};
    /// Seconds.
    FirebaseIntValue InterstitialCoolDown{"InterstitialCoolDown", 0};
    FirebaseBoolValue IsTestSuiteEnabled{"IsTestSuiteEnabled", false};
    FirebaseBoolValue IsRateUsEnabled{"IsRateUsEnabled", true};
    /// Key and current value of every remote value, in the order SetDefaults adds them.
    std::vector<std::pair<std::string, DefaultValue>> ConfigDefaults;

    bool IsInterstitialOrRewardVideoDisabled() const {
        return RewardVideoCoolDown.Value() <= 0 || InterstitialCoolDown.Value() <= 0;
    }
    bool IsInterstitialTimeBased() const { return RewardVideoCoolDown.Value() > 0 || InterstitialCoolDown.Value() > 0; }

    /// Start-up, run by the manager's wake: SetDefaults, then the flush check.
    virtual void Initialize();
    virtual void SetDefaults();
    virtual void OnFirebaseInitialized() {}
    virtual void RefrectPropertiesSafe() {}
    /// Wipes the stored remote values once when the stored marker differs from FlushDeviceConfig.
    void flushDeviceConfigIfNeeded();
    /// Applies the operator's overrides from remote-config.json in the data folder, if there is a valid one, and
    /// then calls the handler with true; otherwise the handler is not called (the manager's time-out settles).
    void Fetch(const std::function<void(bool)>& i_CompletionHandler);

    /// The store key of the flush marker.
    static constexpr const char* kFlushDeviceConfigKey = "FlushDeviceConfig";
    /// The overrides file in the data folder.
    static constexpr const char* kOverridesFileName = "remote-config.json";

    /// Calls `i_Visit` with the member pointer of every remote value, in the order of SetDefaults.
    template <class F> static void ForEachMember(F&& i_Visit) {
        using B = FirebaseRemoteConfigBase;
        i_Visit(&B::ConfigVersion), i_Visit(&B::MaxContinueAmount), i_Visit(&B::ABTestVersion);
        i_Visit(&B::IsAdsEnabled), i_Visit(&B::IsBannerEnabled), i_Visit(&B::IsInterstitialEnabled);
        i_Visit(&B::InterstitalSessionStartEnabled), i_Visit(&B::InterstitialLevelCompleteCounter);
        i_Visit(&B::InterstitialLevelFailedCounter), i_Visit(&B::InterstitialMinLevel);
        i_Visit(&B::IsRewardVideosEnabled), i_Visit(&B::RewardVideoCoolDown), i_Visit(&B::InterstitialCoolDown);
        i_Visit(&B::IsTestSuiteEnabled), i_Visit(&B::IsRateUsEnabled);
    }
    /// Calls `i_Visit` with every remote value, in the order of SetDefaults.
    template <class F> void ForEachValue(F&& i_Visit) {
        ForEachMember([this, &i_Visit](auto i_Member) { i_Visit(this->*i_Member); });
    }
};
