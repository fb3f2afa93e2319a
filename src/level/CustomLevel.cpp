/*
 * Holds the runtime's custom play: Of installs the system when missing, while Current and
 * RulesLevel only look it up.
 */
#include "level/CustomLevel.h"

#include <memory>

#include "platform/core/Runtime.h"
#include "progress/PrefManager.h"

CustomLevel& CustomLevel::Of(qb::Runtime& rt) {
    if (CustomLevel* system = rt.GetSystem<CustomLevel>()) return *system;
    return *rt.AddSystem(std::make_unique<CustomLevel>());
}

const CustomLevel::Play* CustomLevel::Current() {
    const qb::Runtime* rt = qb::Runtime::Current();
    const CustomLevel* system = rt ? rt->GetSystem<CustomLevel>() : nullptr;
    return system ? system->play() : nullptr;
}

int CustomLevel::RulesLevel() {
    const Play* play = Current();
    // A play's 0 is returned as it is, without falling back to the selected level.
    return play ? play->rulesLevel : PrefManager::CurrentLevelNumber();
}
