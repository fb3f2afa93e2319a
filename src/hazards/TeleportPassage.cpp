/*
 * Keeps a body from being carried twice in one step or endlessly round a loop.
 */
#include "hazards/TeleportPassage.h"

#include <algorithm>

#include "hazards/Teleport.h"

bool TeleportPassage::Enter(Teleport& gate, int64_t step) {
    if (step == lastStep_) return false;  // another collider or teleport carried it already
    // After a carrying in step 41, step 42 continues the chain, while step 43 starts afresh.
    if (step != lastStep_ + 1) chain_.clear();
    if (!PassOn(gate)) return false;
    lastStep_ = step;
    return true;
}

bool TeleportPassage::PassOn(Teleport& gate) {
    const qb::Ref<Teleport> ref(&gate);
    if (std::find(chain_.begin(), chain_.end(), ref) != chain_.end()) return false;
    chain_.push_back(ref);
    return true;
}
