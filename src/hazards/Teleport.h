// A teleport: whatever enters its trigger is carried to `endPos`, keeping its offset from
// the teleport and its motion, and leaves the hierarchy it belonged to. Chains: an
// `endPos` that is itself a teleport passes the body straight on in the same step, and an
// exit merely laid on another entrance hands it over in the next step, when the body is
// found inside; TeleportPassage says where a chain ends.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Teleport : public qb::Component {
  public:
    qb::Ref<qb::GameObject> endPos;   // the destination
    qb::Ref<qb::GameObject> carrier;  // carries the entering object across

    /// A solid collider entering while the attack runs (no tag test): its object (the
    /// body's object when it has one) is shifted by endPos - teleport and detached from
    /// its parents. Trigger colliders (a dog's bee-sensing zone, a water sensor) are zones
    /// around a body, not the body itself, and carry nothing; before the attack the only
    /// thing that moves is the drawing pointer, which must stay under the finger.
    void OnTriggerEnter2D(qb::Collider2D& other) override;
};
