/*
 * Describes one circle at the collider's offset and asks for a rebuild only when the radius
 * changes.
 */
#include "platform/physics/CircleCollider2D.h"

#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace qb {

void CircleCollider2D::SetRadius(float radius) {
    // NaN, infinity and negative radii become 0.
    radius = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& out) const {
    out.Circle(offset(), radius_);
}

}  // namespace qb
