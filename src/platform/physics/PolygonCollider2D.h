// A collider filled from one or more rings of points, in any shape: concave, self-crossing
// (a loop keeps its empty inside, by the nonzero rule) or degenerate. The rings are split
// into convex Box2D pieces; pieces that did not change are kept when a path is updated, so
// growing a drawn outline point by point stays cheap.
#pragma once

#include <vector>

#include "platform/physics/Collider2D.h"

namespace qb {

class PolygonCollider2D : public Collider2D {
  public:
    PolygonCollider2D();

    /// The first path.
    const std::vector<Vec2>& points() const { return paths_[0]; }
    void SetPoints(std::vector<Vec2> points) { SetPath(0, std::move(points)); }

    int pathCount() const { return static_cast<int>(paths_.size()); }
    /// Grows with empty paths or drops the last ones; at least one path always remains.
    void SetPathCount(int count);
    const std::vector<Vec2>& GetPath(int index) const;
    /// Replaces a path (the path count grows to reach the index).
    void SetPath(int index, std::vector<Vec2> points);
    int GetTotalPointCount() const;

  protected:
    void BuildShapes(ShapeBuilder& out) const override;

  private:
    std::vector<std::vector<Vec2>> paths_;
};

}  // namespace qb
