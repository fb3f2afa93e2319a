// The Box2D world of a runtime, plugged into the frame order as an engine system: each
// physics step syncs moved transforms into bodies, steps the world, writes body poses back
// and then delivers the buffered contact and trigger call-backs.
#pragma once

#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

namespace qb {

class Runtime;
class PhysicsWorldImpl;

class PhysicsWorld final : public EngineSystem {
  public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    /// The physics world of the current runtime, created (and registered) on first use.
    static PhysicsWorld& Get();
    static PhysicsWorld& Get(Runtime& runtime);
    /// The world of the runtime if it has one; never creates it.
    static PhysicsWorld* Find(Runtime& runtime);

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    bool queriesHitTriggers = true;
    int velocityIterations = 8;
    int positionIterations = 3;

    /// Step 2 of the frame, after every FixedUpdate: sync, step, write back, call-backs.
    /// Call-backs run after Box2D's step, so handlers may create, destroy and move bodies.
    void PhysicsStep(float dt) override;
    /// An object is about to be removed: drops any static body left for it.
    void OnObjectDestroyed(GameObject& object) override;
    /// Reparenting: colliders of the subtree move to their new nearest body.
    void OnHierarchyChanged(GameObject& object) override;

    /// Counts for tests and tools.
    int bodyCount() const;
    int contactPairCount() const;

    PhysicsWorldImpl& impl() { return *impl_; }
    const PhysicsWorldImpl& impl() const { return *impl_; }

  private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

/// Short form for game code: the current runtime's physics world.
inline PhysicsWorld& Physics() {
    return PhysicsWorld::Get();
}

}  // namespace qb
