// Box2D times every step with b2Timer for its b2Profile, which the game never reads:
// several clock reads per step and per island, a large share of a small level's step.
// The engine's step switches them off; any other b2World (a benchmark's bare copy) keeps
// Box2D's own timing.
#pragma once

namespace qb {

/// While one lives on this thread, b2Timer reads no clock and measures 0 ms.
class Box2DTimersOff {
  public:
    Box2DTimersOff();
    ~Box2DTimersOff();
    Box2DTimersOff(const Box2DTimersOff&) = delete;
    Box2DTimersOff& operator=(const Box2DTimersOff&) = delete;

  private:
    bool wasOff_;
};

}  // namespace qb
