// A push machine of a layout: it pushes its part along the part's own x axis while the
// attack runs, until the part reaches local x 5; the line touching its spikes slows it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class PushMachine : public qb::Component {
  public:
    /// The local x at which the pushed part stops.
    static constexpr float kEndX = 5.0f;

    qb::Ref<qb::GameObject> pushObj;  // the part that is pushed
    bool pushing = false;             // the machine runs
    float firstSpeed = 0.0f;          // normal speed, the parent's units per second
    float speedPush = 0.0f;           // current speed

    /// On: runs at `firstSpeed`; off: stands still with speed 0. The level controller
    /// switches its machines on when the attack starts and off when the level ends.
    void Pushing(bool ON);

    /// Every physics step, before the world steps: moves the part while the level is played.
    /// A part with a kinematic body travels by velocity, so it shoves what is in its way.
    void FixedUpdate() override;
};
