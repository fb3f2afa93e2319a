// Target joints as Box2D mouse joints hung on the world's anchor body.
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"

namespace qb {

// Does nothing while a joint exists. Without a Rigidbody2D it logs and leaves joint_ null, so a
// later call can try again.
void PhysicsWorldImpl::CreateJoint(TargetJoint2D& j) {
    if (j.joint_) return;
    Rigidbody2D* rb = j.gameObject().GetComponent<Rigidbody2D>();
    if (!rb) {
        runtime.log().Error("TargetJoint2D on '" + j.gameObject().name +
                            "' needs a Rigidbody2D on the same object");
        return;
    }
    BodyRecord& rec = EnsureBody(*rb);
    Flush();  // the anchor is the centre of mass, which needs the shapes
    b2Body* body = rec.body;
    if (!j.anchorSet_) {
        j.anchor_ = FromB2(body->GetLocalCenter());
        j.anchorSet_ = true;
    }
    b2MouseJointDef def;
    def.bodyA = anchor;
    def.bodyB = body;
    // Box2D takes the grab point on the body from the initial target, so this must be the anchor's
    // world position; the real target is set only after creation.
    def.target = body->GetWorldPoint(ToB2(j.anchor_));
    def.maxForce = j.maxForce_;
    b2LinearStiffness(def.stiffness, def.damping, j.frequency_, j.dampingRatio_, anchor, body);
    def.userData.pointer = j.handle().Pack();
    j.joint_ = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
    j.springMass_ = body->GetMass();
    j.springValid_ = true;
    if (j.targetSet_) {
        j.joint_->SetTarget(ToB2(j.target_));
    } else {
        j.target_ = FromB2(def.target);
    }
    // After ForgetJoint the handle can still be listed, so a recreated joint must not add it
    // twice.
    if (std::find(joints_.begin(), joints_.end(), j.handle()) == joints_.end())
        joints_.push_back(j.handle());
}

void PhysicsWorldImpl::DestroyJoint(TargetJoint2D& j) {
    if (j.joint_) {
        world.DestroyJoint(j.joint_);
        j.joint_ = nullptr;
    }
    std::erase(joints_, j.handle());
}

// Clears the component's pointer without destroying the Box2D joint; the handle stays in joints_.
void PhysicsWorldImpl::ForgetJoint(b2Joint* joint) {
    const uint64_t packed = joint->GetUserData().pointer;
    if (!packed) return;
    if (auto* j = static_cast<TargetJoint2D*>(runtime.Resolve(Handle::Unpack(packed)))) {
        // The component may already hold a different joint, which must keep its pointer.
        if (j->joint_ == joint) j->joint_ = nullptr;
    }
}

void PhysicsWorldImpl::UpdateJointSpring(TargetJoint2D& j) {
    if (!j.joint_) return;
    // Stiffness and damping scale with mass, so keeping old values after a mass change would shift
    // the spring's frequency.
    const float mass = j.joint_->GetBodyB()->GetMass();
    if (mass == j.springMass_ && j.springValid_) return;  // settings changes clear the flag
    float stiffness = 0.0f, damping = 0.0f;
    b2LinearStiffness(stiffness, damping, j.frequency_, j.dampingRatio_, anchor,
                      j.joint_->GetBodyB());
    j.joint_->SetStiffness(stiffness);
    j.joint_->SetDamping(damping);
    j.springMass_ = mass;
    j.springValid_ = true;
}

}  // namespace qb
