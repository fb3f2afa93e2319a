/*
 * Turns a size, an offset and an edge radius into one four-corner convex polygon; a setter asks
 * for a rebuild only when its value changes.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace qb {

void BoxCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    // NaN, infinity and negative radii all become 0.
    radius = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
    if (radius == edgeRadius_) return;
    edgeRadius_ = radius;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& out) const {
    // The absolute value keeps the corners counter-clockwise for a mirrored size: (-2, 1) gives hx
    // 1 and hy 0.5, like (2, 1).
    const float hx = 0.5f * std::fabs(size_.x), hy = 0.5f * std::fabs(size_.y);
    const Vec2 o = offset();
    const Vec2 corners[4] = {o + Vec2{-hx, -hy}, o + Vec2{hx, -hy}, o + Vec2{hx, hy},
                             o + Vec2{-hx, hy}};
    out.ConvexPolygon(corners, 4, edgeRadius_);
}

}  // namespace qb
