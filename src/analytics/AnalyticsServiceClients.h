// The game's own client interfaces to the four kinds of analytics service: design and progression events, named
// events with parameters, attribution events and app activation. The analytics manager talks only to these; the
// local implementations write what they are sent to the data folder, and a hosted service is one more
// implementation of the same interface (see README, "Analytics services").
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analytics/kv.h"

/// Progression of a level as the design-event service counts it.
enum class eProgressionStatus : int { Start = 1, Complete = 2, Fail = 3 };

/// Design and progression events (the GameAnalytics kind).
class IDesignEventService {
public:
    virtual ~IDesignEventService() = default;
    /// Starts the service with the allowed values of the three custom dimensions.
    virtual void Initialize(const std::vector<std::string>& i_Dimensions01,
                            const std::vector<std::string>& i_Dimensions02,
                            const std::vector<std::string>& i_Dimensions03) = 0;
    /// How many error events the service accepts in this run.
    virtual void SetMaxErrorCount(int i_Count) = 0;
    virtual int MaxErrorCount() const = 0;
    /// A design event "category:action:label" with its value.
    virtual void AddDesignEvent(const std::string& i_EventId, double i_Value) = 0;
    virtual void AddProgressionEvent(eProgressionStatus i_Status, const std::string& i_Level) = 0;
    virtual void SetCustomDimension01(const std::string& i_Value) = 0;
    /// An exception-level error entry.
    virtual void AddErrorEvent(const std::string& i_Message) = 0;
};

/// Named events with typed parameters (the AppMetrica kind).
class INamedEventService {
public:
    virtual ~INamedEventService() = default;
    virtual void ReportEvent(const std::string& i_EventName, const std::vector<kv>& i_Parameters) = 0;
    /// Sends the buffered events at once.
    virtual void SendEventsBuffer() = 0;
};

/// What the attribution service reports back about how the player came to the game.
class IAttributionListener {
public:
    virtual ~IAttributionListener() = default;
    virtual void onConversionDataSuccess(const std::string& i_ConversionData) = 0;
    virtual void onConversionDataFail(const std::string& i_Error) = 0;
    virtual void onAppOpenAttribution(const std::string& i_AttributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& i_Error) = 0;
};

/// Attribution events (the AppsFlyer kind).
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void SetIsDebug(bool i_IsDebug) = 0;
    /// Sets the developer key and the store application identifier; neither is ever written out.
    virtual void InitSDK(const std::string& i_DevKey, const std::string& i_AppId, IAttributionListener* i_Listener) = 0;
    virtual void StartSDK() = 0;
    virtual void SendEvent(const std::string& i_EventName,
                           const std::vector<std::pair<std::string, std::string>>& i_Values) = 0;
    /// The service's own log, under a tag.
    virtual void Log(const std::string& i_Tag, const std::string& i_Message) = 0;
};

/// App activation (the Facebook kind).
class IAppActivationService {
public:
    virtual ~IAppActivationService() = default;
    virtual bool IsInitialized() const = 0;
    /// Starts the service; `i_OnInitialized` runs once it is ready.
    virtual void Init(std::function<void()> i_OnInitialized) = 0;
    virtual void ActivateApp() = 0;
};
