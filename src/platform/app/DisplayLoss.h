// What a window run does when its display goes away under it (the X server ends, the
// connection breaks, or the server refuses a request nobody expected, as when another
// client destroys the game's window): Xlib's default is to print a line and exit at once,
// which would lose the run's report. With a handler set, the handler runs first, then the
// process ends.
#pragma once

#include <functional>

namespace qb::DisplayLoss {

/// Sets what runs when the display is lost (empty: nothing). Only X11 windows can lose
/// their display this way; elsewhere this does nothing.
void SetHandler(std::function<void()> handler);

}  // namespace qb::DisplayLoss
