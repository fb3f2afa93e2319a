/*
 * Describes an open line of segments; a new collider starts with one segment, 1 unit long and
 * centred on the object.
 */
#include "platform/physics/EdgeCollider2D.h"

#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace qb {

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    // Points are not compared with the old ones, so each call asks for a rebuild.
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    radius = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
    if (radius == edgeRadius_) return;
    edgeRadius_ = radius;
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& out) const {
    // Without an offset the stored points go straight to the builder, which saves the copy.
    if (offset() == Vec2{}) {
        out.Edges(points_, edgeRadius_);
        return;
    }
    std::vector<Vec2> shifted = points_;
    for (Vec2& p : shifted)
        p += offset();
    out.Edges(shifted, edgeRadius_);
}

}  // namespace qb
