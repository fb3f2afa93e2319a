// Saved physical settings of one falling block, so its body can be taken away while the
// player draws and given back unchanged when the attack starts.
#pragma once

#include "platform/physics/Rigidbody2D.h"

class rigBody {
  public:
    float mass = 1.0f;
    float gravity = 1.0f;  // gravity scale
    float drag = 0.0f;
    float angularDrag = 0.05f;
    qb::RigidbodyConstraints2D constraints = qb::RigidbodyConstraints2D::None;
};
