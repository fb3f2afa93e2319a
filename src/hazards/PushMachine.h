// A push machine of a layout: it pushes its part along its own x axis while the attack
// runs; the line touching its spikes slows it down.
#pragma once

#include "platform/core/Component.h"

class PushMachine : public qb::Component {
  public:
    bool pushing = false;     // the machine runs
    float firstSpeed = 0.0f;  // normal speed, world units per second
    float speedPush = 0.0f;   // current speed
};
