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

    /// How several paths fill. False (the default): their windings add up before the
    /// nonzero rule, so one path can cut a hole in another. True: each path is filled on
    /// its own and the pieces are put together, and a path unchanged since the last build
    /// keeps its pieces without being decomposed again, so a long outline cut into short
    /// stretches that grows at one end rebuilds only that end.
    bool pathsApart() const { return pathsApart_; }
    void SetPathsApart(bool apart);

  protected:
    void BuildShapes(ShapeBuilder& out) const override;

  private:
    /// A path as last decomposed (in body space) and its pieces.
    struct DecomposedPath {
        std::vector<Vec2> ring;
        std::vector<std::vector<Vec2>> pieces;
    };
    /// Pieces of the rings in body space, for paths apart from one another.
    void BuildApart(const std::vector<std::vector<Vec2>>& rings, ShapeBuilder& out) const;

    std::vector<std::vector<Vec2>> paths_;
    bool pathsApart_ = false;
    mutable std::vector<DecomposedPath> decomposed_;  // by path, while paths are apart
};

}  // namespace qb
