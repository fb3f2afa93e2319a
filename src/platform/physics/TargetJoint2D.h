// Pulls the rigid body on its object towards a world target with a spring of limited
// force (a Box2D mouse joint anchored on an empty static body, so nothing is kept from
// colliding). The pull point is the body's centre when the joint is first created.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2MouseJoint;

namespace qb {

class Rigidbody2D;
class PhysicsWorldImpl;

class TargetJoint2D : public Component {
  public:
    TargetJoint2D() = default;
    ~TargetJoint2D() override;

    Vec2 target() const { return target_; }
    /// Wakes the body when the target moves.
    void SetTarget(Vec2 worldPoint);
    /// Newtons. The velocity change per step is at most maxForce * dt / mass.
    float maxForce() const { return maxForce_; }
    void SetMaxForce(float force);
    /// Spring frequency (Hz) and damping ratio; the stiffness follows the body's mass at
    /// every step, so changing the mass keeps the response.
    float frequency() const { return frequency_; }
    void SetFrequency(float hz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);
    /// The pull point in the body's local space (its centre of mass when first enabled).
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 local);

    Rigidbody2D* attachedRigidbody() const;
    /// Force the joint applied in the last step (newtons).
    Vec2 reactionForce() const;

    /// Engine hook, on creation/enable: creates the Box2D joint on the object's rigid body
    /// (an error is logged when the object has none).
    void OnEnable() override;
    /// Engine hook, on disable or destruction: destroys the Box2D joint; the settings stay.
    void OnDisable() override;

  private:
    friend class PhysicsWorldImpl;
    b2MouseJoint* joint_ = nullptr;  // owned by the Box2D world
    Vec2 target_{};
    bool targetSet_ = false;
    Vec2 anchor_{};
    bool anchorSet_ = false;
    float maxForce_ = 1000.0f;
    float frequency_ = 5.0f;
    float dampingRatio_ = 1.0f;
    float springMass_ = 0.0f;  // body mass the spring was last computed for
    bool springValid_ = false;
};

}  // namespace qb
