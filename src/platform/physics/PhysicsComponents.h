// Registers the physics components with their designer fields, so that templates, scenes
// and level layouts can use them, and lets "layer" in object files name physics layers.
#pragma once

namespace qb {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace qb
