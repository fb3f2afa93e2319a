// Turns any ring of points (a drawn outline: self-crossing, degenerate, huge or tiny) into
// convex pieces of at most 8 vertices that Box2D's polygon shape accepts without asserting.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace qb {

struct PolygonDecomposition {
    /// Convex, counter-clockwise pieces of 3..8 vertices, each passing IsValidBox2DPolygon.
    /// Neighbouring pieces never overlap; where corners were welded they may leave gaps
    /// narrower than the weld distance, which Box2D's polygon skin covers.
    std::vector<std::vector<Vec2>> pieces;
    /// Sum of the pieces' areas in square metres.
    float area = 0.0f;
};

/// Stateless geometry pass used by the polygon collider.
///
/// What is filled follows the nonzero rule: a point is inside when the ring winds around it
/// at least once in either direction, so a loop drawn across itself keeps an empty inside
/// (winding 0) and a ring wound twice around stays filled. Non-finite points are dropped.
///
/// Work is done on an integer grid of 1e-5 m (10 um, far below Box2D's 2.5 mm weld
/// distance), centred on the ring; rings wider than about 5 km use a coarser grid so that
/// every cross product stays exact in 64-bit integers. A ring that does not touch itself
/// is ear clipped directly. One whose crossings all lie on a short stretch (the tip of a
/// stroke being drawn) is cut along a chord past that stretch where the cut provably keeps
/// the fill: the remainder is ear clipped and only the stretch goes through the union. Any
/// other ring goes through a polygon union first, and holes are opened by cutting the
/// region through them. Triangles are merged into convex pieces of
/// up to 8 corners.
///
/// Every piece is what Box2D will keep as it is: corners at least 3.1 mm apart (Box2D
/// welds closer ones; here the corner whose loss costs less area goes), strictly convex
/// in float. Pieces that cannot be that are dropped, never repaired into something else:
/// parts of the outline narrower than the weld distance (needle tips where edges cross at
/// a shallow angle, specks under 2.5 mm) are lost. Shapes without parts under 5 mm keep
/// their area to 1% from 0.2 m² up; smaller ones lose up to 2% at welded corners.
class PolygonDecomposer {
  public:
    static PolygonDecomposition Decompose(const std::vector<Vec2>& ring);
    /// Several rings filled together: their winding numbers add up before the nonzero rule.
    static PolygonDecomposition Decompose(const std::vector<std::vector<Vec2>>& rings);

    /// Area covered by the ring under the nonzero rule, measured from a polygon union on a
    /// finer grid than Decompose uses, so it can serve as an independent reference.
    static float NonZeroArea(const std::vector<Vec2>& ring);
    static float NonZeroArea(const std::vector<std::vector<Vec2>>& rings);

    /// True when b2PolygonShape::Set accepts the points without asserting (3..8 points;
    /// after welding points closer than 0.0025 m at least three remain, their gift-wrapped
    /// hull has at least three corners, no zero edge and an area above FLT_EPSILON, all
    /// computed in float as Box2D does) and, beyond what Box2D checks, the points are
    /// finite and already form a convex counter-clockwise polygon, so Set keeps the shape
    /// as given rather than replacing it by its hull.
    static bool IsValidBox2DPolygon(const std::vector<Vec2>& points);
};

}  // namespace qb
