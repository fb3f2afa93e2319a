// A Box2D body on a scene object. The object's colliders, and those of its children that
// have no body of their own, move with it; the body writes its pose back to the transform.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

namespace qb {

class Collider2D;
struct BodyRecord;
class PhysicsWorldImpl;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
/// "Dynamic", "Kinematic" or "Static", as reports and designer files name them.
const char* BodyTypeName(RigidbodyType2D type);
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class RigidbodyInterpolation2D { None, Interpolate, Extrapolate };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };
enum class ForceMode2D { Force, Impulse };

enum class RigidbodyConstraints2D : uint32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) ==
           static_cast<uint32_t>(flag);
}

class Rigidbody2D : public Component {
  public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    // Every setter takes effect at once (outside Box2D's step, which is always the case for
    // game code); set before the component wakes, values wait for the body's creation.

    RigidbodyType2D bodyType() const { return type_; }
    /// Static bodies keep their colliders but never move; kinematic ones move only by
    /// velocity and collide with dynamic bodies only.
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    /// With useAutoMass off (the default) the mass is the one last set; until one is set it
    /// is what the colliders' densities and areas give (1 when that is zero).
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    /// On: the mass always follows the colliders and SetMass is ignored.
    void SetUseAutoMass(bool on);
    /// Local centre of mass; once set it stays until ResetCenterOfMass.
    Vec2 centerOfMass() const;
    void SetCenterOfMass(Vec2 local);
    void ResetCenterOfMass();
    Vec2 worldCenterOfMass() const;
    /// Rotational inertia about the centre of mass (kg m^2).
    float inertia() const;

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Linear damping.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    RigidbodyConstraints2D constraints() const { return constraints_; }
    /// Frozen position axes keep their value and get no velocity; a frozen rotation is a
    /// fixed rotation. The body still takes part in contacts on the free axes.
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool freezeRotation() const {
        return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation);
    }
    void SetFreezeRotation(bool on);

    /// Off: the body and its colliders leave the simulation (no contacts, no queries).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    /// Continuous makes the body a Box2D bullet: it costs 16-40 times a normal body's step.
    CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    /// Kept for designers; poses are written at every physics step and not interpolated.
    RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;
    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void SetSleepMode(RigidbodySleepMode2D mode);

    /// World pose of the body (the object's position and rotation in degrees).
    Vec2 position() const;
    float rotation() const;
    /// Moves the body to the position during the next physics step: kinematic and dynamic
    /// bodies travel there by velocity (and push what is in the way), static ones jump.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vec2 localForce, ForceMode2D mode = ForceMode2D::Force);
    /// Torque in newton metres (counter-clockwise).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    Vec2 GetPointVelocity(Vec2 worldPoint) const;
    Vec2 GetRelativePoint(Vec2 localPoint) const;
    Vec2 GetPoint(Vec2 worldPoint) const;

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    /// Touching as of the last physics step (triggers included).
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(LayerMask layers = LayerMask::All()) const;
    int attachedColliderCount() const;

    /// Engine hook, on creation/activation: creates (or re-enables) the Box2D body and takes
    /// over the colliders of its object and of children without their own body.
    void OnEnable() override;
    /// Engine hook, on deactivation: takes the body out of the simulation.
    void OnDisable() override;
    /// Engine hook, on destruction: hands the colliders to the next body up (or makes them
    /// static) and destroys the Box2D body. Never called from inside Box2D.
    void OnDestroy() override;

  private:
    friend class PhysicsWorldImpl;
    friend class TargetJoint2D;
    void FlushMassIfDynamic();

    BodyRecord* record_ = nullptr;  // owned by the physics world while the body exists
    bool hooked_ = false;           // between OnEnable and OnDisable

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float userMass_ = 1.0f;
    bool massSet_ = false;
    bool useAutoMass_ = false;
    Vec2 userCenter_{};
    bool centerSet_ = false;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    Vec2 velocity_{};               // until the body exists
    float angularVelocity_ = 0.0f;  // degrees per second, until the body exists
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    bool simulated_ = true;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
};

}  // namespace qb
