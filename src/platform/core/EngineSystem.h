// A subsystem of the engine (physics, UI, rendering, audio) plugged into the frame order.
// Each hook runs at one point of the frame; see docs/frame-order.md.
#pragma once

namespace qb {

class GameObject;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    /// Step 1, after input was polled: the UI hit-tests presses here.
    virtual void AfterInput() {}
    /// Step 2, once per physics step, after every component's FixedUpdate: step the
    /// world and deliver the buffered contact and trigger call-backs.
    virtual void PhysicsStep(float /*dt*/) {}
    /// Step 5, after the late hooks and the removal of destroyed objects.
    virtual void EndFrame() {}
    /// An object is about to be removed for good (its components are still there).
    virtual void OnObjectDestroyed(GameObject&) {}
    /// An object moved under another parent or changed its active state.
    virtual void OnHierarchyChanged(GameObject&) {}
};

}  // namespace qb
