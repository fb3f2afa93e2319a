/*
 * Each setter stores its value and then, if joint_ is set, carries it over to the live Box2D
 * joint; without a joint only the fields change. The physics world creates and destroys that
 * joint, asked by OnEnable and OnDisable. NaN or infinite input is ignored and the old value
 * stays.
 */
#include "platform/physics/TargetJoint2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb {

namespace {
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

TargetJoint2D::~TargetJoint2D() = default;  // the joint went in OnDisable or with its body

void TargetJoint2D::OnEnable() {
    PhysicsWorld::Get(runtime()).impl().CreateJoint(*this);
}

void TargetJoint2D::OnDisable() {
    // No world means no joint left to destroy, so a null result skips the call.
    if (PhysicsWorld* w = PhysicsWorld::Find(runtime())) w->impl().DestroyJoint(*this);
}

void TargetJoint2D::SetTarget(Vec2 worldPoint) {
    if (!Finite(worldPoint)) return;
    target_ = worldPoint;
    targetSet_ = true;
    if (joint_) joint_->SetTarget(ToB2(worldPoint));  // wakes the body when it moves
}

void TargetJoint2D::SetMaxForce(float force) {
    if (!std::isfinite(force)) return;
    maxForce_ = std::max(0.0f, force);
    if (joint_) joint_->SetMaxForce(maxForce_);
}

void TargetJoint2D::SetFrequency(float hz) {
    if (!std::isfinite(hz)) return;
    frequency_ = std::max(0.0f, hz);
    // A new frequency leaves the body's mass as it was, so this flag is what marks the computed
    // spring as stale.
    springValid_ = false;
    if (joint_) PhysicsWorld::Get(runtime()).impl().UpdateJointSpring(*this);
}

void TargetJoint2D::SetDampingRatio(float ratio) {
    if (!std::isfinite(ratio)) return;
    dampingRatio_ = std::max(0.0f, ratio);
    springValid_ = false;
    if (joint_) PhysicsWorld::Get(runtime()).impl().UpdateJointSpring(*this);
}

void TargetJoint2D::SetAnchor(Vec2 local) {
    if (!Finite(local)) return;
    anchor_ = local;
    anchorSet_ = true;
    if (!joint_) return;
    // Box2D fixes the pull point at creation: make the joint anew around the new one.
    PhysicsWorldImpl& w = PhysicsWorld::Get(runtime()).impl();
    // The old joint goes first, as joint_ can hold only one.
    w.DestroyJoint(*this);
    w.CreateJoint(*this);
}

Rigidbody2D* TargetJoint2D::attachedRigidbody() const {
    return gameObject().GetComponent<Rigidbody2D>();
}

Vec2 TargetJoint2D::reactionForce() const {
    if (!joint_) return {};
    const float dt = runtime().clock().fixedDeltaTime;
    // Box2D wants the inverse time step to turn an impulse into a force: at 0.02 s, 2 N s reads as
    // 100 N. A zero step gives 0 instead of a division by zero.
    return FromB2(joint_->GetReactionForce(dt > 0.0f ? 1.0f / dt : 0.0f));
}

}  // namespace qb
