/*
 * Gathers the render, UI, animation and physics registrations into one call, so the global
 * registry and one passed in by the caller are filled with the same set.
 */
#include "platform/app/EngineComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"

namespace qb {

void RegisterEngineComponents() {
    RegisterEngineComponents(ComponentRegistry::Global());
}

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
    RegisterAnimComponents(registry);
    RegisterPhysicsComponents(registry);
}

}  // namespace qb
