// The queue through which the desktop SDKs deliver their notifications: work posted from
// any thread with a delay in real seconds runs on the main thread at the end of the first
// frame whose real time has reached it. Worker threads an SDK starts are joined there
// first, so what they post always lands in the same frame and headless runs reproduce.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qb {

class SdkCallbacks {
  public:
    SdkCallbacks() = default;
    SdkCallbacks(const SdkCallbacks&) = delete;
    SdkCallbacks& operator=(const SdkCallbacks&) = delete;
    /// Joins any worker still running; queued work is dropped.
    ~SdkCallbacks();

    /// Safe from any thread. The delay counts from the frame end that first sees the post.
    void Post(double delaySeconds, std::function<void()> work);
    /// Runs `work` on a thread of its own; it is joined before the next delivery.
    void RunOnWorker(std::function<void()> work);
    /// Main thread, once per frame: joins the workers, then runs the work that is due, in
    /// due order (posting order among equals). Work posted while this runs waits for the
    /// next frame.
    void Deliver(double now);
    size_t pending() const;

  private:
    struct Item {
        double delay = 0;
        double due = -1;  // set when the main thread first sees the item
        long order = 0;
        std::function<void()> work;
    };
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    std::vector<std::thread> workers_;
    long nextOrder_ = 0;
};

}  // namespace qb
