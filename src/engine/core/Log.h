// The engine's log: info, warning and error lines to the console and to the log file (a shipped build keeps the
// console to warnings and errors while the file still gets every line), and the development builds' warnings about
// misused engine calls.
#pragma once
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "engine/core/SourceLocation.h"

namespace engine::Log {

enum class eLevel { Info, Warning, Error };

/// Writes one line to the log file, and to the console unless the console is switched off.
void Write(eLevel i_Level, std::string_view i_Message);
/// Switches the console's info lines on or off (warnings and errors always show); the log file gets every line
/// either way.
void SetEnabled(bool i_Enabled);
bool IsEnabled();
/// Also writes every line to this file, starting it empty; the previous run's log is kept as "<path>.1". An empty
/// path writes to the console alone. A path that is not a regular file (a symbolic link, a pipe, a device) is never
/// opened, followed or truncated; it and a file that cannot be opened are reported on the console and skipped.
void SetFile(const std::string& i_Path);
/// The log file's descriptor for a crash handler's last line (write(2) only); -1 without a log file.
int FileDescriptor();
/// Writes one line to the log file alone (what the console already shows in its own words); nothing without one.
void WriteToFile(eLevel i_Level, std::string_view i_Message);
/// Counts the warning lines written so far, whether shown or not (tests check that a warning was raised).
int WarningCount();

/// Whether this is a development build, the only kind that writes misuse warnings (below). On unless the engine
/// is built with NDEBUG, the same rule as the game's kDevelopmentBuild; tests switch it to check both kinds.
bool IsDevelopmentBuild();
void SetDevelopmentBuild(bool i_Development);
/// True the first time a call site asks, false after: misuse warnings are written once per site.
bool FirstWarningAt(const engine::SourceLocation& i_Site);

template <class... A> void Info(fmt::format_string<A...> f, A&&... a) {
    Write(eLevel::Info, fmt::format(f, static_cast<A&&>(a)...));
}
template <class... A> void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(eLevel::Warning, fmt::format(f, static_cast<A&&>(a)...));
}
/// A warning about a call the engine ignores because it cannot do what was asked, naming the caller's site
/// (`i_Site`, which the engine operation takes as a defaulted engine::SourceLocation) and the remedy. Written in
/// development builds only, and once per site, so a mistake made every frame costs one line.
template <class... A> void Misuse(const engine::SourceLocation& i_Site, fmt::format_string<A...> f, A&&... a) {
    if (!IsDevelopmentBuild() || !FirstWarningAt(i_Site)) return;
    Write(eLevel::Warning,
          fmt::format("{}:{}: {}", i_Site.file_name(), i_Site.line(), fmt::format(f, static_cast<A&&>(a)...)));
}
template <class... A> void Error(fmt::format_string<A...> f, A&&... a) {
    Write(eLevel::Error, fmt::format(f, static_cast<A&&>(a)...));
}

} // namespace engine::Log
