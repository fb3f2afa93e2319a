// What a contact call-back receives: the other collider, its object and body, and the
// contact points in world space. Pointers are valid only during the call-back.
#pragma once

#include <span>
#include <string>

#include "platform/core/Math.h"

namespace qb {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vec2 point;                  // world position
    Vec2 normal;                 // unit, pointing from the other collider towards this one
    float separation = 0.0f;     // negative while the shapes overlap
    float normalImpulse = 0.0f;  // impulse the solver applied along the normal in the step
    float tangentImpulse = 0.0f;
};

struct Collision2D {
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // this object's collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body, null when it is static
    Rigidbody2D* otherRigidbody = nullptr;  // this collider's body, null when it is static
    /// The other side's object: the object of its rigid body, or of its collider when it
    /// has no body (so a child collider reports the body it belongs to).
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// Contact points of this step; empty in exit call-backs.
    std::span<const ContactPoint2D> contacts;
    int contactCount = 0;
    /// Velocity of the other body minus this one's at the first contact point, taken before
    /// the solver resolved the impact on enter.
    Vec2 relativeVelocity;

    /// Tag of the other collider's object.
    const std::string& tag() const;
    const ContactPoint2D& GetContact(int index) const {
        return contacts[static_cast<size_t>(index)];
    }
};

}  // namespace qb
