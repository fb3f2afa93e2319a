#include "drawing/DrawingComponents.h"

#include "drawing/DrawingManager.h"
#include "platform/core/ComponentRegistry.h"

void RegisterDrawingComponents() {
    qb::ComponentRegistry::Global()
        .Register<DrawingManager>("DrawingManager")
        .Field("lenghLimit", &DrawingManager::lenghLimit);
}
