// The hint's ghost line: the reference solution drawn as a row of faint dots over the
// level. It sits under the level layout's root, so its points stay in the level's own
// units and the ghost follows the layout wherever screen fitting puts it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

struct HintGhostLook {
    float dotSpacing = 0.3f;  // level units between the centres of two dots
    float dotWidth = 0.16f;   // world units
    qb::Color color{1.0f, 1.0f, 1.0f, 0.7f};
    qb::Color rimColor{0.17f, 0.16f, 0.2f, 0.25f};  // a darker ring, seen on light scenery
    float rimWidth = 0.24f;
    int sortingOrder = 50;
};

class HintGhost : public qb::Component {
  public:
    /// Places the dots along `points` (level units): one on the first point, then every
    /// `dotSpacing` along the line, and one on the last point.
    void Build(std::vector<qb::Vec2> points, const HintGhostLook& look);
    /// The line the ghost shows, in the level's units.
    const std::vector<qb::Vec2>& points() const { return points_; }
    /// Where the dots sit, in the level's units.
    const std::vector<qb::Vec2>& dots() const { return dots_; }

    /// Dots every `spacing` along the polyline, its first and last points included.
    static std::vector<qb::Vec2> DotsAlong(const std::vector<qb::Vec2>& points, float spacing);

  private:
    std::vector<qb::Vec2> points_;
    std::vector<qb::Vec2> dots_;
};
