// The state of one running tween, shared by every kind (move, punch, fill...): timing,
// delay, loops, easing and the completion call-back. Kinds override Begin and Apply.
// Game code uses the qb::Tween handle, not this class.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/anim/Ease.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace qb {

enum class LoopType { Restart, Yoyo };

class TweenCore {
  public:
    virtual ~TweenCore() = default;

    uint64_t id = 0;
    Ref<GameObject> owner;  // the object acted on; empty for a free-standing delay
    bool hasOwner = false;  // distinguishes "no owner" from "owner destroyed"
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // passes in all; -1 repeats until killed
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    std::function<void()> onComplete;

    bool finished() const { return finished_; }
    /// Advances by dt seconds; returns true when the tween completed in this call (its
    /// call-back is then due). A tween whose target is gone finishes silently.
    bool Advance(double dt);
    /// Ends the tween now; with jumpToEnd the value is set to where the last pass ends.
    /// Returns true when the completion call-back is due.
    bool Kill(bool jumpToEnd);

  protected:
    /// The targets still exist (the owner and any component the kind writes to).
    virtual bool Alive() const { return !hasOwner || static_cast<bool>(owner); }
    /// Captures the start values, once, when the delay is over.
    virtual void Begin() {}
    /// Writes the value for the eased progress e (0 = start, 1 = end; may overshoot).
    virtual void Apply(float e) = 0;

  private:
    void ApplyPass(double progress);

    double delayLeft_ = -1;  // set from delay on the first advance
    double elapsed_ = 0;     // within the current pass
    int pass_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace qb
