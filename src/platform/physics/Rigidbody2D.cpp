/*
 * Connects a rigidbody component to its Box2D body through record_, which is null while no body
 * exists. Most setters store the value in the component first and then pass it to the body, so
 * settings made early are kept; most getters ask the body and fall back to the stored field or the
 * transform. Changes that affect mass are only marked dirty and take effect when the world is
 * flushed, so getters that depend on mass flush before reading. Angles are in degrees on this side
 * and radians in Box2D. Moves are recorded in the record and queued with the world instead of
 * being applied here.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace qb {

const char* BodyTypeName(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return "Dynamic";
        case RigidbodyType2D::Kinematic:
            return "Kinematic";
        case RigidbodyType2D::Static:
            return "Static";
    }
    // Reached only when the value matches no enumerator, for example after a cast from an integer.
    return "Dynamic";
}

namespace {
// Keeps a user mass positive: SetMass(0) and SetMass(-3) both store 0.0001.
constexpr float kMinMass = 1e-4f;

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

// A record still attached here means the world still knows this component, so it must be told
// before the memory goes.
Rigidbody2D::~Rigidbody2D() {
    if (record_) record_->world->ForgetBody(*this);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorldImpl& w = PhysicsWorld::Get(runtime()).impl();
    hooked_ = true;
    // The body has to exist before it can be enabled, and before colliders can be attached to it.
    w.EnsureBody(*this);
    w.SetBodyEnabled(*this, true);
    // Colliders of the object and of children without their own body join this one.
    w.ReattachSubtree(gameObject());
}

// The record is kept, so the getters go on reading the body while the component is disabled; its
// destruction is requested in OnDestroy.
void Rigidbody2D::OnDisable() {
    hooked_ = false;
    if (record_) record_->world->SetBodyEnabled(*this, false);
}

void Rigidbody2D::OnDestroy() {
    if (record_) record_->world->DestroyBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    // Stored before the call because the world receives only the component and has to find the new
    // type there.
    type_ = type;
    if (record_) record_->world->SetBodyType(*this);
}

// Dereferences record_ without a test, so callers check it first.
void Rigidbody2D::FlushMassIfDynamic() {
    // Only a dynamic body has a mass in Box2D; a kinematic or static one gets it when it turns
    // dynamic. Its pending shape rebuilds then wait too, so that a finished line builds its
    // pieces once, after the type change (see PhysicsWorldImpl::SetBodyType).
    if (type_ == RigidbodyType2D::Dynamic) record_->world->Flush();
}

float Rigidbody2D::mass() const {
    // Automatic mass hides the user value without erasing it: after SetMass(5), turning auto mass
    // on reads the computed mass, and turning it off reads 5 again.
    if (massSet_ && !useAutoMass_) return userMass_;
    if (!record_) return 1.0f;
    // Pending shape or mass changes would otherwise leave the old mass in the body, so even this
    // const getter can trigger work.
    record_->world->Flush();
    const b2Body* body = record_->body;
    if (body->GetType() == b2_dynamicBody) return body->GetMass();
    // Box2D reports zero mass for static and kinematic bodies, so the mass is computed from the
    // record, with 1 as the answer when that yields nothing.
    const float m = record_->world->ComputedMass(*record_).mass;
    return m > 0.0f ? m : 1.0f;
}

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass)) return;
    userMass_ = std::max(mass, kMinMass);
    massSet_ = true;
    // With auto mass on, the value is only remembered until SetUseAutoMass(false) marks the mass
    // dirty.
    if (record_ && !useAutoMass_) {
        record_->world->MarkMassDirty(*record_);
        FlushMassIfDynamic();
    }
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    if (on == useAutoMass_) return;
    useAutoMass_ = on;
    if (record_) {
        record_->world->MarkMassDirty(*record_);
        record_->world->Flush();
    }
}

Vec2 Rigidbody2D::centerOfMass() const {
    if (centerSet_) return userCenter_;
    if (!record_) return {};
    record_->world->Flush();
    const b2Body* body = record_->body;
    if (body->GetType() == b2_dynamicBody) return FromB2(body->GetLocalCenter());
    return FromB2(record_->world->ComputedMass(*record_).center);
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
    if (!Finite(local)) return;
    userCenter_ = local;
    centerSet_ = true;
    if (record_) {
        record_->world->MarkMassDirty(*record_);
        FlushMassIfDynamic();
    }
}

void Rigidbody2D::ResetCenterOfMass() {
    centerSet_ = false;
    if (record_) {
        record_->world->MarkMassDirty(*record_);
        record_->world->Flush();
    }
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    return GetRelativePoint(centerOfMass());
}

float Rigidbody2D::inertia() const {
    if (!record_) return 0.0f;
    record_->world->Flush();
    // Read from the record because b2Body::GetInertia measures about the body origin and loses the
    // rotational part when rotation is fixed.
    return record_->body->GetType() == b2_dynamicBody ? record_->inertia : 0.0f;
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (!record_) return;
    record_->body->SetGravityScale(scale);
    // Setting the scale does not wake a body in Box2D, and a sleeping one would hang still under
    // the new gravity.
    if (record_->body->GetType() == b2_dynamicBody) record_->body->SetAwake(true);
}

void Rigidbody2D::SetDrag(float drag) {
    if (!std::isfinite(drag)) return;
    // Box2D divides velocity by 1 + step * damping, so a negative value would speed the body up.
    drag_ = std::max(0.0f, drag);
    if (record_) record_->body->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = std::max(0.0f, drag);
    if (record_) record_->body->SetAngularDamping(angularDrag_);
}

Vec2 Rigidbody2D::velocity() const {
    return record_ ? FromB2(record_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!Finite(v)) return;
    velocity_ = v;
    if (!record_) return;
    record_->body->SetLinearVelocity(ToB2(v));
    record_->restoreVelocity = false;  // a velocity set now outlives a pending MovePosition
}

float Rigidbody2D::angularVelocity() const {
    return record_ ? record_->body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    if (freezeRotation()) degreesPerSecond = 0.0f;  // Box2D would spin a fixed rotation
    angularVelocity_ = degreesPerSecond;
    if (!record_) return;
    record_->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    record_->restoreAngularVelocity = false;
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    constraints_ = constraints;
    if (!record_) return;
    b2Body* body = record_->body;
    // Compared first so that changing only position flags does not reset the mass data or stop the
    // spin, as SetFixedRotation does.
    if (body->IsFixedRotation() != freezeRotation()) {
        body->SetFixedRotation(freezeRotation());  // resets the mass data: apply ours again
        record_->world->MarkMassDirty(*record_);
        record_->world->Flush();
    }
    // Motion already under way on a frozen axis is removed at once: (3, 4) with FreezePositionX
    // becomes (0, 4).
    b2Vec2 v = body->GetLinearVelocity();
    if (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0.0f;
    if (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0.0f;
    body->SetLinearVelocity(v);
    record_->world->UpdateFreeze(*record_, false);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    const auto rot = static_cast<uint32_t>(RigidbodyConstraints2D::FreezeRotation);
    const uint32_t bits = static_cast<uint32_t>(constraints_);
    // Changes the rotation bit alone, so frozen position axes stay frozen.
    SetConstraints(static_cast<RigidbodyConstraints2D>(on ? bits | rot : bits & ~rot));
}

void Rigidbody2D::SetSimulated(bool on) {
    if (on == simulated_) return;
    simulated_ = on;
    // Passes the hook state, not the new flag, so switching simulation on while the component is
    // disabled still passes false.
    if (record_) record_->world->SetBodyEnabled(*this, hooked_);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    detection_ = mode;
    // Box2D sweeps dynamic bodies against static ones anyway; the bullet flag adds sweeps against
    // other dynamic bodies.
    if (record_) record_->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    sleepMode_ = mode;
    if (record_) record_->body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

Vec2 Rigidbody2D::position() const {
    return record_ ? FromB2(record_->body->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    // The body angle is not wrapped: one and a half turns read as 540.
    return record_ ? record_->body->GetAngle() * kRad2Deg : transform().rotation();
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (!Finite(position)) return;
    if (!record_) {
        transform().SetPosition(position);
        return;
    }
    // Only the target is recorded, so a second call before the sync replaces the first. Rotation
    // has its own flag, so both can be pending together.
    record_->hasMovePosition = true;
    record_->movePosition = ToB2(position);
    record_->world->QueueSync(*record_);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    if (!record_) {
        transform().SetRotation(degrees);
        return;
    }
    record_->hasMoveRotation = true;
    record_->moveAngle = degrees * kDeg2Rad;
    record_->world->QueueSync(*record_);
}

// An impulse changes velocity at once, 6 on a 2 kg body adding 3 m/s, while a force acts over the
// next step. Without a body the push is dropped, not saved for later.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!record_ || !Finite(force)) return;
    if (mode == ForceMode2D::Impulse) {
        record_->body->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        record_->body->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!record_ || !Finite(force) || !Finite(worldPoint)) return;
    if (mode == ForceMode2D::Impulse) {
        // Off-centre pushes also turn the body: (0, 10) applied 2 m to the right of the centre of
        // mass gives a turning effect of 20.
        record_->body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    } else {
        record_->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    }
}

void Rigidbody2D::AddRelativeForce(Vec2 localForce, ForceMode2D mode) {
    if (!record_) return;
    // Only the direction is rotated, so at 90 degrees (1, 0) becomes (0, 1). Non-finite input
    // stays non-finite and is rejected by AddForce.
    AddForce(FromB2(record_->body->GetWorldVector(ToB2(localForce))), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!record_ || !std::isfinite(torque)) return;
    if (mode == ForceMode2D::Impulse) {
        record_->body->ApplyAngularImpulse(torque, true);
    } else {
        record_->body->ApplyTorque(torque, true);
    }
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
    if (!record_) return velocity_;
    // Includes spin: a body turning at 2 rad/s in place moves a point 3 m right of its centre of
    // mass at (0, 6).
    return FromB2(record_->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

Vec2 Rigidbody2D::GetRelativePoint(Vec2 localPoint) const {
    if (!record_) return Rotate(localPoint, transform().rotation()) + transform().position().xy();
    return FromB2(record_->body->GetWorldPoint(ToB2(localPoint)));
}

Vec2 Rigidbody2D::GetPoint(Vec2 worldPoint) const {
    if (!record_) {
        // Undoes GetRelativePoint in reverse order, translation first: for a body at (5, 0) turned
        // 90 degrees, (5, 1) maps back to (1, 0).
        return Rotate(worldPoint - transform().position().xy(), -transform().rotation());
    }
    return FromB2(record_->body->GetLocalPoint(ToB2(worldPoint)));
}

bool Rigidbody2D::IsAwake() const {
    // Without a body, this tells whether the sleep mode lets it start awake.
    return record_ ? record_->body->IsAwake() : sleepMode_ != RigidbodySleepMode2D::StartAsleep;
}

void Rigidbody2D::WakeUp() {
    if (record_) record_->body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (record_) record_->body->SetAwake(false);
}

bool Rigidbody2D::IsTouching(const Collider2D& other) const {
    if (!record_) return false;
    // One touching collider is enough, including those that joined from child objects; a body
    // without colliders touches nothing.
    for (const Collider2D* c : record_->colliders) {
        if (record_->world->IsTouching(c->handle().Pack(), other.handle().Pack())) return true;
    }
    return false;
}

bool Rigidbody2D::IsTouchingLayers(LayerMask layers) const {
    if (!record_) return false;
    for (const Collider2D* c : record_->colliders) {
        if (record_->world->IsTouchingLayers(c->handle().Pack(), layers)) return true;
    }
    return false;
}

int Rigidbody2D::attachedColliderCount() const {
    return record_ ? static_cast<int>(record_->colliders.size()) : 0;
}

}  // namespace qb
