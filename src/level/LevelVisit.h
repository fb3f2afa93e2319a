// The player's stay on one level: from the first attempt at it through every retry until
// they leave it (for the menu or another level). It remembers what the level scene, loaded
// anew for each attempt, cannot: the losses in a row (after enough of them the loss panel
// offers a skip) and whether the hint was taken (its ghost line shows again on every
// retry). One per runtime, as a system.
#pragma once

#include "platform/core/EngineSystem.h"

namespace qb {
class Runtime;
}

class LevelVisit : public qb::EngineSystem {
  public:
    /// The run's visit, made on first use.
    static LevelVisit& Of(qb::Runtime& runtime);
    explicit LevelVisit(qb::Runtime& runtime) : runtime_(runtime) {}

    /// An attempt at `level` begins; another level than the one visited starts a new visit.
    void Enter(int level);
    /// The attempt in play was lost (counted once per attempt by the caller).
    void CountLoss() { ++lossesInARow_; }
    /// The level was won: losses no longer run in a row.
    void CountWin() { lossesInARow_ = 0; }
    /// The hint was granted for the level visited.
    void TakeHint() { hint_ = true; }

    int level() const { return level_; }
    int lossesInARow() const { return lossesInARow_; }
    bool hintTaken() const { return hint_; }

    /// Outside the level scene the visit is over.
    void EndFrame() override;

  private:
    void Reset(int level);

    qb::Runtime& runtime_;
    int level_ = 0;
    int lossesInARow_ = 0;
    bool hint_ = false;
};
