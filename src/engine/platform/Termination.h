// A request from outside to stop: SIGTERM or SIGINT (an operator, a script's time limit, Ctrl+C in a terminal).
// A window run also hears the window system's quit; a headless run has no window, so its run loop asks here and
// ends the run the normal way (reports and recordings written) instead of running on or dying mid-write.
#pragma once

namespace engine::Termination {

/// Catches SIGTERM and SIGINT (once is enough). A second such signal kills the program at once, as without this.
void Install();
/// A stop was asked for since Install.
bool Requested();

} // namespace engine::Termination
