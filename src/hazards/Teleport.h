// A teleport: whatever enters its trigger is carried to `endPos`, keeping its offset from
// the teleport and its motion, and leaves the hierarchy it belonged to.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Teleport : public qb::Component {
  public:
    qb::Ref<qb::GameObject> endPos;   // the destination
    qb::Ref<qb::GameObject> carrier;  // carries the entering object across

    /// Any collider entering (no tag or level-state test): its object (the body's object
    /// when it has one) is shifted by endPos - teleport and detached from its parents.
    void OnTriggerEnter2D(qb::Collider2D& other) override;
};
