/*
 * Queues work under a mutex and runs it in batches on the thread that calls Drain.
 */
#include "platform/core/Dispatcher.h"

namespace qb {

void Dispatcher::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void Dispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Runs outside the lock, so work may call Post without deadlocking; what it posts waits for
    // the next Drain.
    for (auto& work : batch)
        work();
}

size_t Dispatcher::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace qb
