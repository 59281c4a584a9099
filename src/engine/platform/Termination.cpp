#include "engine/platform/Termination.h"

#include <csignal>
#include <initializer_list>

namespace engine::Termination {
namespace {

volatile std::sig_atomic_t g_Requested = 0;

void OnStopSignal(int) { g_Requested = 1; }

} // namespace

void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int number : {SIGTERM, SIGINT}) {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND; // the next one takes the default action: a stuck run can still be killed
        sigaction(number, &action, nullptr);
    }
}

bool Requested() { return g_Requested != 0; }

} // namespace engine::Termination
