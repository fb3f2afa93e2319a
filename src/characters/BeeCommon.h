// What the two bee behaviours share: the angles their steering turns by, the test for a
// contact that counts, hurting a dog, and what parking, water and death do to the body.
#pragma once

#include "platform/core/Math.h"

namespace qb {
class GameObject;
class Rigidbody2D;
class Transform;
struct Collision2D;
}  // namespace qb

namespace BeeCommon {

/// Signed angle from u to v in degrees (-180..180); 0 when either is (nearly) zero.
float SignedAngle(qb::Vec2 u, qb::Vec2 v);
/// Unsigned angle between two vectors in degrees; 0 when either is (nearly) zero.
float UnsignedAngle(qb::Vec3 u, qb::Vec3 v);

/// True while contacts and triggers matter to a bee: a level is running, neither won nor
/// being prepared, and the bee is alive.
bool InPlay(bool alive);
/// A bee struck a dog: the sting sound, and the hit on the dog it touched (or the dog
/// above that collider).
void StingDog(const qb::Collision2D& collision);

/// Back at the hive's origin, frozen and without gravity.
void Park(qb::Transform& bee, qb::Rigidbody2D* body);
/// Into water: the body stops and falls.
void Drop(qb::Rigidbody2D* body);
/// After the explosion: the bee's own sprite is hidden and its body leaves the world.
void Vanish(qb::GameObject& bee, qb::Rigidbody2D* body);

}  // namespace BeeCommon
