/*
 * Connects the engine's system interface to a Box2D world and manages that world's lifetime.
 * PhysicsWorld is a thin shell that forwards to PhysicsWorldImpl, which holds the b2World, and
 * Box2D reports back to the same impl through one Listener. Object and hierarchy changes bump the
 * mutation count before the bodies are reworked. Once empty, the b2World may be destroyed and
 * rebuilt in place, so nothing may keep a pointer into it past that point.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"

namespace qb {

// Box2D calls into the world only through this: contact begins are recorded for the
// pre-solve velocities, destroyed joints are forgotten, layers decide which pairs collide.
class PhysicsWorldImpl::Listener : public b2ContactListener,
                                   public b2DestructionListener,
                                   public b2ContactFilter {
  public:
    explicit Listener(PhysicsWorldImpl& w) : w_(w) {}
    void BeginContact(b2Contact* contact) override { w_.RecordBegin(contact); }
    void EndContact(b2Contact* contact) override { w_.RecordEnd(contact); }
    void SayGoodbye(b2Joint* joint) override { w_.ForgetJoint(joint); }
    void SayGoodbye(b2Fixture*) override {}  // colliders leave before their body goes
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // categoryBits holds the layer number (Box2D's 16 filter bits cannot hold 32 layers).
        const uint16_t la = a->GetFilterData().categoryBits;
        const uint16_t lb = b->GetFilterData().categoryBits;
        // With a on layer 3 and b on layer 5, this tests bit 5 of layerMasks[3]. Only a's row is
        // read, so the matrix has to be symmetric for the answer not to depend on fixture order.
        // The & 31 keeps both index and shift in range.
        return (w_.layerMasks[la & 31u] >> (lb & 31u)) & 1u;
    }

  private:
    PhysicsWorldImpl& w_;
};

// ----------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : impl_(std::make_unique<PhysicsWorldImpl>(*this, runtime)) {}

// Defaulted here because unique_ptr needs the complete PhysicsWorldImpl to delete it, and the
// header only declares it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    Runtime* rt = Runtime::Current();
    assert(rt && "physics needs a runtime");
    return Get(*rt);
}

PhysicsWorld& PhysicsWorld::Get(Runtime& runtime) {
    if (auto* w = runtime.GetSystem<PhysicsWorld>()) return *w;
    return *runtime.AddSystem(std::make_unique<PhysicsWorld>(runtime));
}

PhysicsWorld* PhysicsWorld::Find(Runtime& runtime) {
    return runtime.GetSystem<PhysicsWorld>();
}

Vec2 PhysicsWorld::gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity(ToB2(g));
}

void PhysicsWorld::PhysicsStep(float dt) {
    impl_->Step(dt);
}

void PhysicsWorld::OnObjectDestroyed(GameObject& object) {
    impl_->NoteMutation();
    impl_->OnObjectDestroyed(object);
}

void PhysicsWorld::OnHierarchyChanged(GameObject& object) {
    impl_->NoteMutation();
    impl_->ReattachSubtree(object);
}

int PhysicsWorld::bodyCount() const {
    return impl_->bodyCount();
}

int PhysicsWorld::contactPairCount() const {
    return static_cast<int>(impl_->pairCount());
}

// ----------------------------------------------------------------------------------------
// Lifetime of the Box2D world

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o, Runtime& rt)
    : owner(o), runtime(rt), world(b2Vec2(0.0f, -9.81f)) {
    // All bits set: every layer collides with every other until the matrix is changed.
    std::fill(std::begin(layerMasks), std::end(layerMasks), 0xffffffffu);
    listener_ = std::make_unique<Listener>(*this);
    HookWorld();
    runtime.SetTransformWatcher(this);
}

void PhysicsWorldImpl::HookWorld() {
    // A newly constructed b2World knows neither the listeners nor the anchor, so this has to run
    // after each construction.
    world.SetContactListener(listener_.get());
    world.SetDestructionListener(listener_.get());
    world.SetContactFilter(listener_.get());
    b2BodyDef def;
    def.type = b2_staticBody;
    anchor = world.CreateBody(&def);
}

void PhysicsWorldImpl::RenewIfEmpty() {
    // joints_ and touching_ count too, as they lead to objects inside the old world. An unused
    // world is already fresh and is left alone.
    if (!worldUsed_ || !records_.empty() || !joints_.empty() || !touching_.empty()) return;
    // Read before the world is destroyed; gravity is the only setting carried over.
    const b2Vec2 gravity = world.GetGravity();
    std::destroy_at(&world);
    std::construct_at(&world, gravity);
    HookWorld();
    pairs_.clear();
    // Forces a regroup, since current_ may still point at contacts of the old world.
    contactsChanged_ = true;
    ++mutations_;
    worldUsed_ = false;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Normally every component is gone by now (the runtime destroys objects before its
    // systems); if not, make sure none keeps a pointer into the dying world.
    for (auto& rec : records_) {
        if (Rigidbody2D* rb = RigidbodyOf(*rec)) rb->record_ = nullptr;
        for (Collider2D* c : rec->colliders) {
            c->attached_ = nullptr;
            c->fixtures_.clear();
            c->fixtureKeys_.clear();
        }
    }
    for (Handle h : joints_) {
        if (auto* j = static_cast<TargetJoint2D*>(runtime.Resolve(h))) j->joint_ = nullptr;
    }
    // listener_ is declared after world and so is destroyed first; unhooking leaves the world no
    // pointer to it.
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
    world.SetContactFilter(nullptr);
    // Another watcher may have been set since, and that one must stay.
    if (runtime.transformWatcher() == this) runtime.SetTransformWatcher(nullptr);
}

}  // namespace qb
