// What a teleport remembers on a body it carried: the physics step of the last carrying
// and the teleports of the chain the body is on. A body set down on an entrance is carried
// on by it in the next step, so exits laid on entrances make chains; a chain that comes
// back to one of its own teleports ends there, so a loop carries a body round once and
// then lets it go, and a body is never carried twice in one step.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Teleport;

class TeleportPassage : public qb::Component {
  public:
    /// True when `gate` may carry this body in physics step `step`, and then records the
    /// carrying: a new chain, unless the body was carried in the step just before.
    bool Admit(Teleport& gate, int64_t step);

  private:
    int64_t lastStep_ = -2;
    std::vector<qb::Ref<Teleport>> chain_;
};
