// Registers every component of the engine (visuals, UI, animation, physics) with its
// designer fields, so assets can use them like game components.
#pragma once

namespace qb {

class ComponentRegistry;

/// Into the global registry when none is given.
void RegisterEngineComponents();
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace qb
