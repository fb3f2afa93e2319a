#include "drawing/DrawingManager.h"

DrawingManager* DrawingManager::instance = nullptr;

void DrawingManager::Awake() {
    instance = this;
}

void DrawingManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
