/*
 * Hands coroutine handles and sequences to the current runtime's scheduler, so a runtime must
 * exist before either call.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Runtime.h"

namespace qb {

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) const {
    Runtime::Current()->scheduler().Park(h, kind, seconds);
}

void RunAsync(Sequence sequence) {
    Runtime::Current()->scheduler().Start(std::move(sequence), {});
}

}  // namespace qb
