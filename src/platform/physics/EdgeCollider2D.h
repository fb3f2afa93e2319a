// A line of connected segments, solid from both sides, with an optional radius that makes
// it a chain of capsules (Box2D chains lose their radius, so it is built from edges).
#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace qb {

class EdgeCollider2D : public Collider2D {
  public:
    EdgeCollider2D();

    const std::vector<Vec2>& points() const { return points_; }
    /// Fewer than two usable points build no shape. Points closer together than Box2D's
    /// linear slop are merged.
    void SetPoints(std::vector<Vec2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }
    int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

  protected:
    void BuildShapes(ShapeBuilder& out) const override;

  private:
    std::vector<Vec2> points_;
    float edgeRadius_ = 0.0f;
};

}  // namespace qb
