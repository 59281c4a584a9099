/*
 * Passes platform warnings to the engine log and counts them in an atomic, so concurrent callers
 * lose no increment.
 */
#include "engine/platform/PlatformLog.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine::PlatformLog {

namespace {
std::atomic<int> g_Warnings{0};
} // namespace

void Warning(std::string_view i_Message) {
    ++g_Warnings;
    engine::Log::Write(engine::Log::eLevel::Warning, i_Message);
}

int WarningCount() { return g_Warnings; }

} // namespace engine::PlatformLog
