#include "engine/core/Log.h"

#include <atomic>

#include <memory>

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

} // namespace engine::Log
