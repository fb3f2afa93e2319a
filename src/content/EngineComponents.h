// Registers the engine's own components (physics, visuals, UI) with their designer fields,
// so assets can use them like game components.
#pragma once

namespace content {

void RegisterEngineComponents();

}  // namespace content
