// A sting fired by the Shot bee: it flies straight until it meets something solid. A dog
// it reaches is stung; anything else (the line, a block, a wall) stops it, and it stays
// stuck there for a moment so the player sees what caught it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"

namespace qb {
class Rigidbody2D;
}

class Sting : public qb::Component {
  public:
    float lifeTime = 0.0f;   // seconds in flight before it falls apart unseen
    float stuckTime = 0.0f;  // seconds it stays stuck where it hit, fading

    /// Sends it off from where it stands, pointing and flying along `velocity`.
    void Fire(qb::Vec2 velocity);

    /// First frame: the flight's time limit starts.
    void Start() override;
    /// Contact begin: stings a dog, then sticks to whatever it hit.
    void OnCollisionEnter2D(const qb::Collision2D& collision) override;

    /// True once it has hit something (or its flight has ended).
    bool stopped() const { return stopped_; }

  private:
    qb::Sequence FlightLimit();
    qb::Sequence StuckAndFade();
    qb::Rigidbody2D* Body() const;
    void Stop();

    bool stopped_ = false;
};
