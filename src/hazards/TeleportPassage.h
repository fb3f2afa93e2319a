// What the teleports remember on a body they carried: the physics step of the last
// carrying and the teleports of the chain the body is on. A chain ends where it would
// come back to one of its own teleports, so a loop carries a body round once and then
// lets it go, and a body is carried once per step at most.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Teleport;

class TeleportPassage : public qb::Component {
  public:
    /// True when `gate`, which the body has just entered, may carry it in physics step
    /// `step`; records it. The entry continues the chain of the step before (a body set
    /// down on an entrance enters it in the next step) and starts a new chain otherwise.
    bool Enter(Teleport& gate, int64_t step);
    /// True when the chain may go on through `gate` (an exit that is itself an entrance)
    /// in the same step; records it.
    bool PassOn(Teleport& gate);

  private:
    int64_t lastStep_ = -2;
    std::vector<qb::Ref<Teleport>> chain_;
};
