// Warning lines of the platform services, in one place so they can move onto the engine log without touching callers.
#pragma once
#include <string_view>

namespace engine::PlatformLog {

/// Writes one warning line.
void Warning(std::string_view i_Message);
/// Counts the warning lines written so far (tests check that a warning was raised).
int WarningCount();

} // namespace engine::PlatformLog
