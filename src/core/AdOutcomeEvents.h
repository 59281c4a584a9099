// What the ads tell the rest of the game about their outcomes. The ads manager hears every request of every format
// through its global event records and triggers these channels, so that listeners below the ads (analytics) see
// the outcomes without reaching up to the ads manager. A failure carries the network error's code and description.
#pragma once
#include <string>

#include "core/EventChannel.h"

/// A banner was shown: the placement.
class AdBannerShownEvent : public EventChannel<AdBannerShownEvent, const std::string&> {};
/// A banner failed to show: the placement, the error code and its description.
class AdBannerFailedEvent : public EventChannel<AdBannerFailedEvent, const std::string&, int, const std::string&> {};
/// An interstitial was shown: the placement.
class AdInterstitialShownEvent : public EventChannel<AdInterstitialShownEvent, const std::string&> {};
/// An interstitial failed to show: the placement, the error code and its description.
class AdInterstitialFailedEvent
    : public EventChannel<AdInterstitialFailedEvent, const std::string&, int, const std::string&> {};
/// A rewarded video earned its reward: the placement.
class AdRewardVideoSuccessEvent : public EventChannel<AdRewardVideoSuccessEvent, const std::string&> {};
/// A rewarded video failed to show: the placement, the error code and its description.
class AdRewardVideoFailedEvent
    : public EventChannel<AdRewardVideoFailedEvent, const std::string&, int, const std::string&> {};
