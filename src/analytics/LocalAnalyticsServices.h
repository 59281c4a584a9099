// The local stand-ins of the four analytics services: each appends one JSON line per event to
// analytics/<service>.jsonl in the data folder, {"time", "session", "event", "params"}, written and flushed at once
// so that nothing is lost when the run ends. Keys and identifiers they are given are never written.
#pragma once
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "analytics/AnalyticsServiceClients.h"

/// One service's file of event lines.
class AnalyticsEventFile {
public:
    /// `i_Service` names the file: analytics/<i_Service>.jsonl in the data folder.
    explicit AnalyticsEventFile(std::string i_Service) : m_Service(std::move(i_Service)) {}
    /// Appends one line; `i_ParamsJson` is a JSON object's text. A file that cannot be written is reported once
    /// and the events are dropped: analytics never stops the game.
    void Write(const std::string& i_Event, const std::string& i_ParamsJson);
    /// This run's session identifier, shared by every service (16 hexadecimal digits).
    static const std::string& SessionId();

private:
    std::string m_Service;
    std::ofstream m_File;
    bool m_Failed = false;
};

class LocalDesignEventService final : public IDesignEventService {
public:
    void Initialize(const std::vector<std::string>& i_Dimensions01, const std::vector<std::string>& i_Dimensions02,
                    const std::vector<std::string>& i_Dimensions03) override;
    void SetMaxErrorCount(int i_Count) override { m_MaxErrorCount = i_Count; }
    int MaxErrorCount() const override { return m_MaxErrorCount; }
    void AddDesignEvent(const std::string& i_EventId, double i_Value) override;
    void AddProgressionEvent(eProgressionStatus i_Status, const std::string& i_Level) override;
    void SetCustomDimension01(const std::string& i_Value) override;
    /// Dropped once the error budget is spent, as the hosted service does.
    void AddErrorEvent(const std::string& i_Message) override;

private:
    AnalyticsEventFile m_File{"GameAnalytics"};
    int m_MaxErrorCount = 0;
    int m_ErrorsSent = 0;
};

class LocalNamedEventService final : public INamedEventService {
public:
    void ReportEvent(const std::string& i_EventName, const std::vector<kv>& i_Parameters) override;
    /// Every line is already written when reported.
    void SendEventsBuffer() override {}

private:
    AnalyticsEventFile m_File{"AppMetrica"};
};

class LocalAttributionService final : public IAttributionService {
public:
    void SetIsDebug(bool i_IsDebug) override { m_IsDebug = i_IsDebug; }
    bool IsDebug() const { return m_IsDebug; }
    void InitSDK(const std::string& i_DevKey, const std::string& i_AppId, IAttributionListener* i_Listener) override;
    /// Starts and, as a service that attributed nothing, reports an organic install to the listener.
    void StartSDK() override;
    void SendEvent(const std::string& i_EventName,
                   const std::vector<std::pair<std::string, std::string>>& i_Values) override;
    void Log(const std::string& i_Tag, const std::string& i_Message) override;

private:
    AnalyticsEventFile m_File{"AppsFlyer"};
    IAttributionListener* m_Listener = nullptr;
    bool m_IsDebug = false;
};

class LocalAppActivationService final : public IAppActivationService {
public:
    bool IsInitialized() const override { return m_IsInitialized; }
    /// Ready at once: the callback runs before Init returns.
    void Init(std::function<void()> i_OnInitialized) override;
    void ActivateApp() override;

private:
    AnalyticsEventFile m_File{"Facebook"};
    bool m_IsInitialized = false;
};
