// Draws a polyline as a triangle strip with rounded joins and caps, tapering from the
// start width to the end width and blending from the start colour to the end colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawSerial.h"

namespace qb {

class LineRenderer : public Component {
  public:
    bool useWorldSpace = true;  // false: positions are in the object's local space
    float startWidth = 0.1f;    // world units; the transform's scale does not apply
    float endWidth = 0.1f;
    Color startColor = Color::Black();
    Color endColor = Color::Black();
    int sortingOrder = 0;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Growing the count keeps existing points and appends copies of the last one (the
    /// origin for an empty line); a negative count empties the line.
    void SetPositionCount(int count);
    /// Out-of-range indices are ignored.
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const { return positions_.at(static_cast<size_t>(index)); }
    void SetPositions(const std::vector<Vec3>& points) { positions_ = points; }
    const std::vector<Vec3>& positions() const { return positions_; }
    /// Positions in world space, whatever useWorldSpace says.
    std::vector<Vec2> WorldPoints() const;
    uint64_t drawSerial() const { return drawSerial_; }

  private:
    std::vector<Vec3> positions_;
    uint64_t drawSerial_ = NextDrawSerial();
};

}  // namespace qb
