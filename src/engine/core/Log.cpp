#include "engine/core/Log.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::Log {

namespace {
std::atomic<bool> g_Enabled{true};
std::atomic<int> g_Warnings{0};
// The console sink of the logger SetFile made, so that switching the console off leaves the file sink writing.
std::shared_ptr<spdlog::sinks::sink> g_Console;

void ApplyConsoleLevel() {
    if (g_Console) g_Console->set_level(g_Enabled ? spdlog::level::trace : spdlog::level::off);
}

#ifdef NDEBUG
std::atomic<bool> g_Development{false};
#else
std::atomic<bool> g_Development{true};
#endif

/// The call sites that have had their misuse warning.
struct WarnedSites {
    std::mutex Lock;
    std::vector<std::source_location> Sites;
};
WarnedSites& Warned() {
    static WarnedSites warned;
    return warned;
}
} // namespace

void Write(eLevel i_Level, std::string_view i_Message) {
    if (i_Level == eLevel::Warning) ++g_Warnings;
    // Before SetFile there is only spdlog's console logger, which follows the switch as a whole.
    if (!g_Enabled && !g_Console) return;
    switch (i_Level) {
    case eLevel::Info:
        spdlog::info("{}", i_Message);
        break;
    case eLevel::Warning:
        spdlog::warn("{}", i_Message);
        break;
    case eLevel::Error:
        spdlog::error("{}", i_Message);
        break;
    }
}

void SetFile(const std::string& i_Path) {
    g_Console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
    ApplyConsoleLevel();
    std::vector<spdlog::sink_ptr> sinks{g_Console};
    if (!i_Path.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(i_Path, true));
        } catch (const spdlog::spdlog_ex& e) {
            spdlog::warn("cannot write the log file {}: {}", i_Path, e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("gearsaw", sinks.begin(), sinks.end());
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

void SetEnabled(bool i_Enabled) {
    g_Enabled = i_Enabled;
    ApplyConsoleLevel();
}
bool IsEnabled() { return g_Enabled; }
int WarningCount() { return g_Warnings; }

bool IsDevelopmentBuild() { return g_Development; }
void SetDevelopmentBuild(bool i_Development) { g_Development = i_Development; }

bool FirstWarningAt(const std::source_location& i_Site) {
    WarnedSites& warned = Warned();
    std::lock_guard lock(warned.Lock);
    // By name, not by pointer: an inline function's sites may carry a copy of the file name in each unit.
    for (const std::source_location& s : warned.Sites)
        if (s.line() == i_Site.line() && s.column() == i_Site.column() &&
            std::strcmp(s.file_name(), i_Site.file_name()) == 0)
            return false;
    warned.Sites.push_back(i_Site);
    return true;
}

} // namespace engine::Log
