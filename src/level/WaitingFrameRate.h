// The window's frame rate while a level waits for its line: nothing but the dogs'
// breathing and the hint's finger moves then, and half the usual rate shows them as well
// at half the cost. A touch, the line, the attack, a pause or the end of the level bring
// the usual rate back on the next frame. Headless runs keep their virtual frame rate.
#pragma once

#include "platform/core/EngineSystem.h"

namespace qb {
class Runtime;
}

class WaitingFrameRate : public qb::EngineSystem {
  public:
    static constexpr int kWaitingRate = 30;

    explicit WaitingFrameRate(qb::Runtime& rt) : rt_(rt) {}

    /// Chooses this frame's rate.
    void AfterInput() override;
    /// Whether the current level waits for its line with nothing touched.
    bool Waiting() const;

  private:
    qb::Runtime& rt_;
    int usualRate_ = 0;  // the rate the game asked for, 0 until seen
};
