// A run asked to stop from outside (SIGTERM from a supervisor or `timeout`, SIGHUP from a
// closed terminal, SIGINT from Ctrl-C) ends at the next frame as if the player quit, so the
// report it was asked for is still written. Signals the parent set to be ignored stay
// ignored (a shell's background jobs ignore SIGINT).
#pragma once

namespace qb::StopSignals {

/// Catches the stop signals from now on; calling it again changes nothing.
void Install();

/// True once a stop signal arrived.
bool Received();

}  // namespace qb::StopSignals
