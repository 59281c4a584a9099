#include "engine/platform/CrashLog.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine::CrashLog {

namespace {

struct FatalSignal {
    int Number;
    const char* Line; // written as is, so the handler formats nothing
};

// The lines are built in advance: a signal handler may only call async-signal-safe functions.
const FatalSignal kSignals[] = {
    {SIGSEGV, "[crash] the game died of SIGSEGV (segmentation fault: a bad memory access)\n"},
    {SIGABRT, "[crash] the game died of SIGABRT (aborted)\n"},
    {SIGFPE, "[crash] the game died of SIGFPE (arithmetic error)\n"},
    {SIGBUS, "[crash] the game died of SIGBUS (bus error: a bad memory access)\n"},
    {SIGILL, "[crash] the game died of SIGILL (illegal instruction)\n"},
};

void WriteAll(int i_Fd, const char* i_Text, size_t i_Size) {
    while (i_Size > 0) {
        const ssize_t n = write(i_Fd, i_Text, i_Size);
        if (n <= 0) return; // EINTR cannot be told apart safely here; one try is the best a dying process can do
        i_Text += n;
        i_Size -= size_t(n);
    }
}

void OnFatalSignal(int i_Signal) {
    const int fd = Log::FileDescriptor();
    for (const FatalSignal& s : kSignals)
        if (s.Number == i_Signal) WriteAll(fd >= 0 ? fd : STDERR_FILENO, s.Line, strlen(s.Line));
    // Die of the signal as the program would have without this handler (exit status, core dump).
    signal(i_Signal, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, i_Signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(i_Signal);
}

} // namespace

void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (const FatalSignal& s : kSignals) {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(s.Number, &action, nullptr);
    }
}

} // namespace engine::CrashLog
