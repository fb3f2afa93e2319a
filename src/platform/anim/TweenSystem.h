// Runs every tween of a runtime. Tweens advance once per frame in the systems' after-input
// step (step 1 of docs/frame-order.md), before the physics steps and the frame hooks, so
// physics, Update and drawing all see the same tweened values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/TweenCore.h"
#include "platform/core/EngineSystem.h"

namespace qb {

class Runtime;

class TweenSystem : public EngineSystem {
  public:
    /// Adds the system to the runtime unless it is there already. Install it at start-up,
    /// not from inside a frame (the runtime walks its system list during a frame).
    static TweenSystem* Install(Runtime& runtime);
    /// The system of the current runtime, or null.
    static TweenSystem* Current();

    /// Step 1, after the UI's hit-testing: advances every tween by the frame's game time
    /// (real time for unscaled tweens). Completion call-backs run here and may start,
    /// kill and destroy freely; tweens started by them first advance next frame.
    void AfterInput() override;
    void Advance(double gameDelta, double realDelta);

    uint64_t Add(std::unique_ptr<TweenCore> tween);
    TweenCore* Find(uint64_t id) const;
    void Kill(uint64_t id, bool complete);
    /// Kills every tween acting on the object; returns how many.
    int KillAll(const GameObject* target, bool complete);
    /// Tweens still running.
    size_t activeCount() const;

  private:
    void Finish(TweenCore& tween);  // runs the call-back, once
    void Sweep();

    std::vector<std::unique_ptr<TweenCore>> tweens_;
    uint64_t nextId_ = 1;
    int advancing_ = 0;
};

}  // namespace qb
