/*
 * Turns each analytics call into one JSON object and passes its text to the service's own
 * AnalyticsEventFile, which wraps it with time, session and event name and appends it as a line.
 * The services hold separate files but share the session identifier, so the lines of one run can
 * be matched across them. A file opens on its first event, and a failure in one leaves the others
 * writing. SetMaxErrorCount must come before error events, and InitSDK before StartSDK, for those
 * calls to have effect.
 */
#include "analytics/LocalAnalyticsServices.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>

#include "engine/assets/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace {

using OrderedJson = nlohmann::ordered_json;

// UTC wall-clock time with milliseconds, "2026-01-31T12:34:56.789Z".
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder after whole seconds, which time_t cannot hold: 5250 ms since the epoch gives
    // 250.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    // tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 0 print as 2026-01.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(millis));
    return text;
}

const char* StatusName(eProgressionStatus i_Status) {
    switch (i_Status) {
    case eProgressionStatus::Start:
        return "Start";
    case eProgressionStatus::Complete:
        return "Complete";
    case eProgressionStatus::Fail:
        return "Fail";
    }
    // Reached only by a value outside the three enumerators, which is then written as a start.
    return "Start";
}

} // namespace

const std::string& AnalyticsEventFile::SessionId() {
    // Not gameplay randomness: the session only tells runs apart, so it must not draw from the seeded generator.
    static const std::string s_Id = [] {
        std::random_device device;
        // Two draws fill the high and low 32 bits; mixing in the clock still separates runs if the
        // device repeats its sequence.
        const uint64_t value = (uint64_t(device()) << 32) ^ device() ^
                               uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        // Sixteen hexadecimal digits, zero-padded, and the terminating null.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return std::string(text);
    }();
    return s_Id;
}

// Opens the file on first use and keeps it open. `m_Failed` is never cleared, so after one failure
// each later call returns at once and the warning is not repeated. `i_ParamsJson` must be
// well-formed, because parse throws on malformed text.
void AnalyticsEventFile::Write(const std::string& i_Event, const std::string& i_ParamsJson) {
    if (m_Failed) return;
    if (!m_File.is_open()) {
        const std::filesystem::path folder = engine::DataDir::Get() / "analytics";
        std::error_code ec;
        // The error code overload does not throw; a folder that could not be made shows up as the
        // failed open below.
        std::filesystem::create_directories(folder, ec);
        const std::filesystem::path file = folder / (m_Service + ".jsonl");
        // Append mode keeps the lines of earlier runs.
        m_File.open(file, std::ios::app | std::ios::binary);
        if (!m_File) {
            m_Failed = true;
            engine::Log::Warning("analytics: cannot write {}; the {} events of this run are dropped", file.string(),
                                 m_Service);
            return;
        }
    }
    // The ordered type keeps insertion order, so every line reads time, session, event, params.
    OrderedJson line;
    line["time"] = UtcNow();
    line["session"] = SessionId();
    line["event"] = i_Event;
    line["params"] = OrderedJson::parse(i_ParamsJson);
    m_File << line.dump() << '\n';
    // Flushing before the check matters: a full disk may only show once the buffered line is
    // really written.
    m_File.flush();
    if (!m_File) {
        m_Failed = true;
        engine::Log::Warning("analytics: writing the {} events failed; the rest of this run's are dropped", m_Service);
    }
}

void LocalDesignEventService::Initialize(const std::vector<std::string>& i_Dimensions01,
                                         const std::vector<std::string>& i_Dimensions02,
                                         const std::vector<std::string>& i_Dimensions03) {
    OrderedJson params;
    params["custom_dimensions_01"] = i_Dimensions01;
    params["custom_dimensions_02"] = i_Dimensions02;
    params["custom_dimensions_03"] = i_Dimensions03;
    m_File.Write("initialize", params.dump());
}

void LocalDesignEventService::AddDesignEvent(const std::string& i_EventId, double i_Value) {
    OrderedJson params;
    params["event_id"] = i_EventId;
    params["value"] = i_Value;
    m_File.Write("design", params.dump());
}

void LocalDesignEventService::AddProgressionEvent(eProgressionStatus i_Status, const std::string& i_Level) {
    OrderedJson params;
    params["status"] = StatusName(i_Status);
    params["level"] = i_Level;
    m_File.Write("progression", params.dump());
}

void LocalDesignEventService::SetCustomDimension01(const std::string& i_Value) {
    OrderedJson params;
    params["value"] = i_Value;
    m_File.Write("custom_dimension_01", params.dump());
}

void LocalDesignEventService::AddErrorEvent(const std::string& i_Message) {
    // The budget starts at 0, so no error is written until SetMaxErrorCount raises it. With a
    // budget of 2, the third call returns here.
    if (m_ErrorsSent >= m_MaxErrorCount) return;
    ++m_ErrorsSent;
    OrderedJson params;
    params["severity"] = "critical";
    params["message"] = i_Message;
    m_File.Write("error", params.dump());
}

void LocalNamedEventService::ReportEvent(const std::string& i_EventName, const std::vector<kv>& i_Parameters) {
    // Starting from an object makes an empty parameter list write {} instead of null. A repeated
    // key keeps its last value.
    OrderedJson params = OrderedJson::object();
    for (const kv& p : i_Parameters) {
        if (p.IsLong)
            params[p.key] = p.valueLong;
        else if (p.IsDouble)
            params[p.key] = p.valueDouble;
        else
            params[p.key] = p.valueString;
    }
    m_File.Write(i_EventName, params.dump());
}

// The listener is kept as a plain pointer and not owned, so it must outlive the StartSDK call.
void LocalAttributionService::InitSDK(const std::string&, const std::string&, IAttributionListener* i_Listener) {
    // The developer key and the application identifier stay in memory only.
    m_Listener = i_Listener;
    m_File.Write("init", OrderedJson::object().dump());
}

void LocalAttributionService::StartSDK() {
    m_File.Write("start", OrderedJson::object().dump());
    // Called synchronously, so the listener has its answer before StartSDK returns; a null
    // listener is skipped.
    if (m_Listener) m_Listener->onConversionDataSuccess(R"({"af_status":"Organic"})");
}

void LocalAttributionService::SendEvent(const std::string& i_EventName,
                                        const std::vector<std::pair<std::string, std::string>>& i_Values) {
    OrderedJson params = OrderedJson::object();
    for (const auto& [key, value] : i_Values) params[key] = value;
    m_File.Write(i_EventName, params.dump());
}

void LocalAttributionService::Log(const std::string& i_Tag, const std::string& i_Message) {
    OrderedJson params;
    params["tag"] = i_Tag;
    params["message"] = i_Message;
    m_File.Write("log", params.dump());
}

void LocalAppActivationService::Init(std::function<void()> i_OnInitialized) {
    // Set before the callback runs, so that code asking IsInitialized from inside it already gets
    // true.
    m_IsInitialized = true;
    m_File.Write("init", OrderedJson::object().dump());
    if (i_OnInitialized) i_OnInitialized();
}

void LocalAppActivationService::ActivateApp() { m_File.Write("activate_app", OrderedJson::object().dump()); }
