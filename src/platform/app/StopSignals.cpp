/*
 * Turns stop signals into a flag that a run can poll through Received once Install has been
 * called.
 */
#include "platform/app/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace qb::StopSignals {

namespace {

volatile std::sig_atomic_t received = 0;

void OnStop(int) {
    received = 1;
}

}  // namespace

void Install() {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction previous {};
        // A null new action only reads the current one, so an ignored signal can be left alone.
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = &OnStop;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

bool Received() {
    return received != 0;
}

}  // namespace qb::StopSignals
