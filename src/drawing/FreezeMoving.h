// Holds the rigid body of its object still (static) while a stroke is being drawn, when the drawing
// controller asks for it; finished falling lines carry it too.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace qb {
class Rigidbody2D;
}

class FreezeMoving : public qb::Component {
  public:
    /// Set by every press of the finger, cleared when a line is finished.
    static bool freeze;

    qb::Ref<qb::Rigidbody2D> rigiThis;
    qb::Ref<qb::GameObject> drawingManager;

    /// First frame: finds its own body and the object named "DrawingManager".
    void Start() override;
    /// Every frame during the drawing phase: static while `freeze`, dynamic otherwise. Never
    /// creates or destroys physics objects.
    void Update() override;
};
