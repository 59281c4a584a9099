// The engine's log: info, warning and error lines to the console and to the log file; a shipped build keeps the
// console quiet while the file still gets every line.
#pragma once
#include <string>
#include <string_view>

#include <fmt/core.h>

namespace engine::Log {

enum class eLevel { Info, Warning, Error };

/// Writes one line to the log file, and to the console unless the console is switched off.
void Write(eLevel i_Level, std::string_view i_Message);
/// Switches the console's lines on or off; the log file gets every line either way.
void SetEnabled(bool i_Enabled);
bool IsEnabled();
/// Also writes every line to this file, replacing what a previous run left there; an empty path writes to the
/// console alone. A file that cannot be opened is reported on the console and skipped.
void SetFile(const std::string& i_Path);
/// Counts the warning lines written so far, whether shown or not (tests check that a warning was raised).
int WarningCount();

template <class... A> void Info(fmt::format_string<A...> f, A&&... a) {
    Write(eLevel::Info, fmt::format(f, static_cast<A&&>(a)...));
}
template <class... A> void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(eLevel::Warning, fmt::format(f, static_cast<A&&>(a)...));
}
template <class... A> void Error(fmt::format_string<A...> f, A&&... a) {
    Write(eLevel::Error, fmt::format(f, static_cast<A&&>(a)...));
}

} // namespace engine::Log
