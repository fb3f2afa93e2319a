/*
 * Holds delayed work under a mutex and runs it from Deliver, which joins workers, stamps new
 * items, takes out the due ones and calls them in order.
 */
#include "platform/sdk/SdkCallbacks.h"

#include <algorithm>

namespace qb {

SdkCallbacks::~SdkCallbacks() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so the joins happen without the lock; a worker blocked in Post on mutex_
        // could otherwise never finish.
        workers.swap(workers_);
    }
    for (std::thread& t : workers)
        t.join();
}

void SdkCallbacks::Post(double delaySeconds, std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Negative delays count as 0, and a due time of -1 marks an item Deliver has not seen yet.
    items_.push_back({std::max(0.0, delaySeconds), -1, nextOrder_++, std::move(work)});
}

void SdkCallbacks::RunOnWorker(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    workers_.emplace_back(std::move(work));
}

void SdkCallbacks::Deliver(double now) {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& t : workers)
        t.join();

    std::vector<Item> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Item& item : items_) {
            // An item with delay 0.2 first seen at 10.0 becomes due at 10.2 and keeps that time in
            // later frames.
            if (item.due < 0) item.due = now + item.delay;
        }
        auto split = std::stable_partition(items_.begin(), items_.end(),
                                           [now](const Item& i) { return i.due > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(items_.end()));
        items_.erase(split, items_.end());
    }
    std::stable_sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // The lock is released by now, so work may call Post without deadlocking.
    for (Item& item : due)
        item.work();
}

size_t SdkCallbacks::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
}

}  // namespace qb
