#include "menus/MenusComponents.h"

#include "menus/NotDestroyOnLoad.h"
#include "platform/core/ComponentRegistry.h"

void RegisterMenusComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    registry.Register<NotDestroyOnLoad>("NotDestroyOnLoad");
}
