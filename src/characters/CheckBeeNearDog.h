// The dog's proximity zone (a trigger below the dog): a bee entering it makes the dog look
// at the bees when it is close, or calm down when it is still far away.
#pragma once

#include "platform/core/Component.h"

class CheckBeeNearDog : public qb::Component {
  public:
    /// Trigger enter on the zone: a bee ("Enemies") came into the zone.
    void OnTriggerEnter2D(qb::Collider2D& other) override;
};
