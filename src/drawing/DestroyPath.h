// Removes a finished line a fixed time after the finger lifts, unless lines are permanent. Sits on
// every line object (it comes with the line template).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class DrawingManager;

class DestroyPath : public qb::Component {
  public:
    bool isPermanent = false;
    float destroyCounter = 0.0f;
    bool canDestroy = false;
    qb::Ref<DrawingManager> managerScript;

    /// First frame: copies the lifetime and the permanence from the drawing controller.
    void Start() override;
    /// Every frame, whatever the level state: arms on the release that belongs to the newest line,
    /// then counts the lifetime down in frame time and destroys the line.
    void Update() override;
};
