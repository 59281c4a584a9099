// What a rewarded-video request answered at once; only Success is followed by a close callback.
#pragma once
#include <cstdint>

enum class eRewardVideoCallResult : std::int32_t {
    Success = 0,
    AdsMediationNotInitialized = 1,
    AdsMediationIsDisabledByRemoteSettings = 2,
    RewardVideoIsDisabledByRemoteSettings = 3,
    RewardVideoIsNotAvailable = 4,
};

/// The placement names the screens pass with their rewarded-video requests.
struct RewardVideoPlacementIDs {
    static constexpr const char* None = "None";
    static constexpr const char* LevelCompleted_ClaimRV = "LevelCompleted_ClaimRV";
    static constexpr const char* LevelFailedRevive_ReviveRV = "LevelFailedRevive_ReviveRV";
    static constexpr const char* LevelCompleted_ClaimItem = "LevelCompleted_ClaimItem";
    static constexpr const char* Debug = "Debug";
};
