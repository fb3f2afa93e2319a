// Surface properties of a collider: how much it grips and how much it bounces.
#pragma once

namespace qb {

struct PhysicsMaterial2D {
    float friction = 0.4f;    // Coulomb friction, mixed with the other collider's as sqrt(a*b)
    float bounciness = 0.0f;  // restitution, the larger of the two colliders' wins

    constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

}  // namespace qb
