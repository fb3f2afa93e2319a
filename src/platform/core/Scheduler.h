// Runs the timed and asynchronous sequences: parks each at its wait and resumes it at the
// right point of the frame. Sequences owned by a component die with it.
#pragma once

#include <coroutine>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

namespace qb {

struct Clock;

class Scheduler {
  public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();

    /// Starts a sequence; owner is null for an asynchronous sequence.
    void Start(Sequence sequence, Handle owner);
    /// Destroys every sequence owned by the owner.
    void StopOwnedBy(Handle owner);
    /// Resumes the sequences whose wait of the given kinds is over.
    void ResumeTimed();
    void ResumeFrameWaiters();
    void ResumePhysicsWaiters();
    /// Called by a suspending awaiter.
    void Park(std::coroutine_handle<> leaf, WaitKind kind, double seconds);
    size_t running() const { return records_.size(); }
    void Clear();

  private:
    struct Record {
        Sequence::Handle root;
        std::coroutine_handle<> leaf;
        Handle owner;
        WaitKind kind = WaitKind::None;
        double wakeAt = 0;
        int64_t wakeFrame = 0;
        bool dead = false;
    };
    void RunRecord(Record& r);
    template <class Pred>
    void ResumeWhere(Pred pred);
    void Sweep();

    const Clock& clock_;
    std::vector<std::unique_ptr<Record>> records_;
    Record* current_ = nullptr;
    int depth_ = 0;
};

}  // namespace qb
