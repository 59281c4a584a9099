#include "engine/core/Log.h"

#include <atomic>

#include <spdlog/spdlog.h>

namespace engine::Log {

namespace {
std::atomic<bool> g_Enabled{true};
std::atomic<int> g_Warnings{0};
} // namespace

void Write(eLevel i_Level, std::string_view i_Message) {
    if (i_Level == eLevel::Warning) ++g_Warnings;
    if (!g_Enabled) return;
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

void SetEnabled(bool i_Enabled) { g_Enabled = i_Enabled; }
bool IsEnabled() { return g_Enabled; }
int WarningCount() { return g_Warnings; }

} // namespace engine::Log
