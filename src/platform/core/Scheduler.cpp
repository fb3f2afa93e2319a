/*
 * Runs coroutine sequences, each held in a record with its owner and what it waits for. Start runs
 * a sequence to its first wait, where Park notes the wait on the current record, and the Resume
 * passes later continue those that are due. Finished or stopped records are only marked dead;
 * Sweep frees them once no sequence is running.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Clock.h"
#include "platform/core/Runtime.h"

namespace qb {

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Clear() {
    for (auto& r : records_) {
        // No sequence may be running here, as destroying a coroutine that is not suspended is
        // undefined.
        if (r->root) r->root.destroy();
        r->root = {};
    }
    records_.clear();
}

void Scheduler::Start(Sequence sequence, Handle owner) {
    if (!sequence.valid()) return;
    auto rec = std::make_unique<Record>();
    rec->root = sequence.Release();
    rec->leaf = rec->root;
    rec->owner = owner;
    // The record's address stays put even if the sequence starts others and records_ grows.
    Record* r = rec.get();
    records_.push_back(std::move(rec));
    RunRecord(*r);  // like the engines we follow: run at once up to the first wait
    Sweep();
}

void Scheduler::RunRecord(Record& r) {
    // A running sequence may start another, so the outer record is restored afterwards for its own
    // next Park.
    Record* saved = current_;
    current_ = &r;
    ++depth_;
    r.kind = WaitKind::None;
    r.leaf.resume();
    --depth_;
    current_ = saved;
    if (r.root.done()) {
        auto error = r.root.promise().error;
        r.dead = true;
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                if (Runtime* rt = Runtime::Current()) {
                    rt->log().Error(std::string("sequence failed: ") + e.what());
                }
            }
        }
    }
}

void Scheduler::Park(std::coroutine_handle<> leaf, WaitKind kind, double seconds) {
    if (!current_) std::terminate();  // awaited outside a started sequence
    // The innermost coroutine is the one to resume, while completion is read from the root.
    current_->leaf = leaf;
    current_->kind = kind;
    switch (kind) {
        case WaitKind::GameTime:
            current_->wakeAt = clock_.time + seconds;
            break;
        case WaitKind::RealTime:
            current_->wakeAt = clock_.realtimeSinceStartup + seconds;
            break;
        case WaitKind::Frame:
            current_->wakeFrame = clock_.frameCount + 1;
            break;
        default:
            break;
    }
}

template <class Pred>
void Scheduler::ResumeWhere(Pred pred) {
    // Walk a snapshot: sequences started while resuming wait for the next pass.
    std::vector<Record*> ready;
    for (auto& r : records_) {
        if (!r->dead && pred(*r)) ready.push_back(r.get());
    }
    // The pointers stay valid because a Sweep from inside a running sequence does nothing, but one
    // sequence may have stopped another, hence the second check.
    for (Record* r : ready) {
        if (!r->dead) RunRecord(*r);
    }
    Sweep();
}

void Scheduler::ResumeTimed() {
    ResumeWhere([&](const Record& r) {
        return (r.kind == WaitKind::GameTime && clock_.time + 1e-9 >= r.wakeAt) ||
               (r.kind == WaitKind::RealTime && clock_.realtimeSinceStartup + 1e-9 >= r.wakeAt);
    });
}

void Scheduler::ResumeFrameWaiters() {
    ResumeWhere([&](const Record& r) {
        return r.kind == WaitKind::Frame && clock_.frameCount >= r.wakeFrame;
    });
}

void Scheduler::ResumePhysicsWaiters() {
    ResumeWhere([](const Record& r) { return r.kind == WaitKind::PhysicsStep; });
}

void Scheduler::StopOwnedBy(Handle owner) {
    for (auto& r : records_) {
        // A sequence that stops itself this way still runs on to its next wait and is then never
        // resumed.
        if (!r->dead && r->owner == owner) r->dead = true;
    }
    Sweep();
}

void Scheduler::Sweep() {
    if (depth_ > 0) return;  // a sequence is running; destroy frames once it has suspended
    // Destroying a frame runs destructors that may call back into the scheduler, so records_ is
    // put in order first.
    std::vector<Sequence::Handle> toDestroy;
    std::erase_if(records_, [&](const std::unique_ptr<Record>& r) {
        if (!r->dead) return false;
        toDestroy.push_back(r->root);
        return true;
    });
    for (auto h : toDestroy)
        h.destroy();
}

}  // namespace qb
