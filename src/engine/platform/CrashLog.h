// The last word of a crash: a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL) writes one line naming it to
// the log file before the program dies of it as it would have, so a crash leaves its cause in gearsaw.log.
#pragma once

namespace engine::CrashLog {

/// Installs the handlers (once is enough; again does nothing). The line goes to the log file open at the moment of
/// the crash (Log::SetFile), or to standard error when there is none.
void Install();

} // namespace engine::CrashLog
