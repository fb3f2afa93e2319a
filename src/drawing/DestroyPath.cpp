/*
 * Each line takes its lifetime from the controller once, and a lifetime of 0 never counts down, so
 * such a line stays.
 */
#include "drawing/DestroyPath.h"

#include <string>

#include "drawing/DrawingManager.h"
#include "platform/core/Runtime.h"

void DestroyPath::Start() {
    qb::GameObject* holder = runtime().Find("DrawingManager");
    managerScript = holder ? holder->GetComponent<DrawingManager>() : nullptr;
    if (!managerScript) return;
    destroyCounter = managerScript->lifeTime;
    isPermanent = managerScript->isPermanent;
}

void DestroyPath::Update() {
    // The counter already points past the newest line: at 3, that line is "Drawing2".
    if (runtime().input().GetPointerUp() &&
        gameObject().name == "Drawing" + std::to_string(DrawingManager::cloneNumber - 1)) {
        canDestroy = true;
    }
    if (destroyCounter > 0.0f && !isPermanent && canDestroy) {
        destroyCounter -= qb::Time().deltaTime;
        if (destroyCounter <= 0.0f) runtime().Destroy(&gameObject());
    }
}
