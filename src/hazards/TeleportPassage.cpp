#include "hazards/TeleportPassage.h"

#include <algorithm>

#include "hazards/Teleport.h"

bool TeleportPassage::Admit(Teleport& gate, int64_t step) {
    if (step == lastStep_) return false;  // another collider or teleport carried it already
    if (step != lastStep_ + 1) chain_.clear();
    if (std::find(chain_.begin(), chain_.end(), qb::Ref<Teleport>(&gate)) != chain_.end())
        return false;
    chain_.emplace_back(&gate);
    lastStep_ = step;
    return true;
}
