/*
 * Ties a loss count and a hint flag to one level number and clears both when that number changes;
 * 0 means no visit.
 */
#include "level/LevelVisit.h"

#include <memory>

#include "platform/core/Runtime.h"

namespace {
constexpr const char* kLevelScene = "GamePlay";
}  // namespace

LevelVisit& LevelVisit::Of(qb::Runtime& runtime) {
    if (auto* visit = runtime.GetSystem<LevelVisit>()) return *visit;
    return *runtime.AddSystem(std::make_unique<LevelVisit>(runtime));
}

void LevelVisit::Enter(int level) {
    if (level != level_) Reset(level);
}

void LevelVisit::EndFrame() {
    // Testing for 0 first avoids repeated resets outside the level.
    if (level_ != 0 && runtime_.scenes().activeScene() != kLevelScene) Reset(0);
}

void LevelVisit::Reset(int level) {
    level_ = level;
    lossesInARow_ = 0;
    hint_ = false;
}
