/*
 * Gives both bee controllers the same angle maths, contact test and body changes, so the two kinds
 * react alike. The functions keep no state of their own: InPlay reads the current GameController,
 * and the others work on what the caller passes in. Park, Drop and Vanish accept a null body, so
 * callers can hand over whatever their lookup returned.
 */
#include "characters/BeeCommon.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "characters/DogController.h"
#include "level/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace BeeCommon {

namespace {

// The angle for a dot product and the product of the two squared lengths, in double so
// that nearly-zero vectors are told from zero ones.
float AngleDegrees(double dot, double sqrLengths) {
    const double denominator = std::sqrt(sqrLengths);
    if (denominator < 1e-15) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN; the clamp
    // keeps it in range.
    return static_cast<float>(std::acos(std::clamp(dot / denominator, -1.0, 1.0))) * qb::kRad2Deg;
}

}  // namespace

float SignedAngle(qb::Vec2 u, qb::Vec2 v) {
    const float unsignedAngle =
        AngleDegrees(qb::Vec2::Dot(u, v), static_cast<double>(u.SqrLength()) * v.SqrLength());
    // The sign comes from the 2D cross product. From (-1, 0) to (0, 1) it is -1, so the result is
    // -90; opposite vectors have a cross product of 0 and give +180.
    return u.x * v.y - u.y * v.x >= 0.0f ? unsignedAngle : -unsignedAngle;
}

float UnsignedAngle(qb::Vec3 u, qb::Vec3 v) {
    const double uu = static_cast<double>(u.x) * u.x + static_cast<double>(u.y) * u.y +
                      static_cast<double>(u.z) * u.z;
    const double vv = static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                      static_cast<double>(v.z) * v.z;
    const double dot = static_cast<double>(u.x) * v.x + static_cast<double>(u.y) * v.y +
                       static_cast<double>(u.z) * v.z;
    return AngleDegrees(dot, uu * vv);
}

bool InPlay(bool alive) {
    // With no current controller this is false, so callers need no null check of their own.
    const GameController* gcon = GameController::gcon;
    return gcon && !gcon->victory && !gcon->prepare && alive;
}

void StingDog(const qb::Collision2D& collision) {
    AudioManager::Play("Bee_Attack");
    if (auto* dog = collision.collider->gameObject().GetComponentInParent<DogController>()) {
        dog->CheckHit();
    }
}

void Park(qb::Transform& bee, qb::Rigidbody2D* body) {
    bee.SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (body) {
        body->SetConstraints(qb::RigidbodyConstraints2D::FreezeAll);
        body->SetGravityScale(0.0f);
    }
}

void Drop(qb::Rigidbody2D* body) {
    if (!body) return;
    body->SetVelocity({0.0f, 0.0f});
    body->SetGravityScale(1.0f);
}

void Vanish(qb::GameObject& bee, qb::Rigidbody2D* body) {
    if (auto* sprite = bee.GetComponent<qb::SpriteRenderer>()) sprite->SetEnabled(false);
    if (body) body->SetSimulated(false);
}

}  // namespace BeeCommon
