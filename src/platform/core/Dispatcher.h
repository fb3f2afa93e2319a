// Work posted from other threads to run on the main thread, at the sequence point of
// the frame. The only thread-safe entry into the runtime.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace qb {

class Dispatcher {
  public:
    /// Safe from any thread.
    void Post(std::function<void()> work);
    /// Main thread: runs everything posted so far, in posting order.
    void Drain();
    size_t pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace qb
