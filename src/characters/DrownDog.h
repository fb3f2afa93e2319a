// The dog's water sensor: the dog swims while it touches water and stops when it leaves.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class DogController;

class DrownDog : public qb::Component {
  public:
    qb::Ref<DogController> dog;

    /// Every physics step while the sensor overlaps a collider: water starts the swim.
    void OnTriggerStay2D(qb::Collider2D& other) override;
    /// The sensor left a collider: leaving water ends the swim.
    void OnTriggerExit2D(qb::Collider2D& other) override;
};
