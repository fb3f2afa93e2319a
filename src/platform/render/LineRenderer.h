// Draws a polyline as a triangle strip with rounded joins and caps, tapering from the
// start width to the end width and blending from the start colour to the end colour.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class LineRenderer : public Component {
  public:
    bool useWorldSpace = true;  // false: positions are in the object's local space
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::Black();
    Color endColor = Color::Black();
    int sortingOrder = 0;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Growing the count keeps existing points and appends copies of the last one.
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const { return positions_.at(static_cast<size_t>(index)); }
    void SetPositions(const std::vector<Vec3>& points) { positions_ = points; }
    const std::vector<Vec3>& positions() const { return positions_; }
    /// Positions in world space, whatever useWorldSpace says.
    std::vector<Vec2> WorldPoints() const;

  private:
    std::vector<Vec3> positions_;
};

}  // namespace qb
