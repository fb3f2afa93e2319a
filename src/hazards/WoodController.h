// Wood that burns away on lava: the first touch of a "Lava" trigger during play sets it on
// fire (mass 5, flame), a second later it is charred (mass 10), and a second after that
// it is gone: no collider, no picture. It burns only once.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

namespace qb {
class Collider2D;
}

class WoodController : public qb::Component {
  public:
    qb::Ref<qb::GameObject> fire;  // the flame shown while burning
    qb::Ref<qb::Collider2D> box;   // the wood's collider
    bool alive = false;            // not yet set on fire
    /// Optional picture of the charred wood shown in the burning sequence's second second.
    std::string charredSprite;

    /// First frame: collider on, `alive`, flame hidden.
    void Start() override;
    /// Trigger enter: lava starts the burning sequence once, while the level is played.
    void OnTriggerEnter2D(qb::Collider2D& other) override;

  private:
    qb::Sequence Burn();
    void SetMass(float mass);
};
