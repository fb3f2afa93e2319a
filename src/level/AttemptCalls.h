// How the run's long-lived objects (the ad manager, the progress store) reach the attempt
// being played. The level scene is loaded anew for every attempt, so they never hold its
// objects: the attempt registers what it answers when its objects are created and removes
// it when they go. A call that finds nobody registered (the old attempt torn down, the new
// one not built yet) waits and reaches the next attempt that registers for it, in order.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"

namespace qb {
class Component;
class Runtime;
}  // namespace qb

enum class AttemptCall {
    EarnStarLost,       // a rewarded video restored the lost stars of a win
    EarnDoubleCollect,  // a rewarded video doubled the gold of a win
    OpenRateBox,        // the rating prompt is due
    ShowHint,           // a rewarded video paid for the level's hint line
    SkipLevel,          // a rewarded video paid for skipping a level lost again and again
};

class AttemptCalls : public qb::EngineSystem {
  public:
    /// `level` is the level in play when the call was made: the one it is about.
    using Handler = std::function<void(int level)>;

    /// The run's registry, made on first use.
    static AttemptCalls& Of(qb::Runtime& runtime);
    explicit AttemptCalls(qb::Runtime& runtime) : runtime_(runtime) {}

    /// `owner` answers `call` until Remove(owner) (or until it is destroyed). Calls that
    /// waited for this one are delivered now.
    void Register(AttemptCall call, const qb::Component& owner, Handler handler);
    /// Takes back everything `owner` registered.
    void Remove(const qb::Component& owner);
    /// Delivers the call to its live answerer, or keeps it for the next one.
    void Post(AttemptCall call);

    /// Calls still waiting for an answerer.
    size_t waiting() const { return waiting_.size(); }

  private:
    struct Entry {
        AttemptCall call;
        qb::Handle owner;
        Handler handler;
    };
    struct Waiting {
        AttemptCall call;
        int level;
    };
    Entry* Answerer(AttemptCall call);

    qb::Runtime& runtime_;
    std::vector<Entry> entries_;
    std::vector<Waiting> waiting_;
};
