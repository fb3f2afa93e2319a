// Plane geometry of the drawn line: the angle test that splits the visible stroke and thins
// outlines, the tapered outline around a centre line, and the outline simplification.
#pragma once

#include <vector>

#include "platform/core/Math.h"

class LineGeometry {
  public:
    /// Angle at p1 between the directions to p2 and to p3, in degrees (0 to 180). Zero when
    /// either direction has (almost) no length.
    static float AngleOf3Points(qb::Vec2 p1, qb::Vec2 p2, qb::Vec2 p3);

    /// Closed outline around `working`, whose last entry is a trailing extra point that gets
    /// no outline points of its own: the left side from the last outlined point back to the
    /// first, then the right side from the first to the last. The width runs from
    /// `widthStart` at the first point to `widthEnd` at the last outlined one.
    /// `colliderAngle` receives the normal angle (radians) of every segment handled; with
    /// `keepLastAngle` the last outlined point reuses the angle it holds instead of
    /// measuring its own (the final outline of a finished line).
    static void BuildOutline(const std::vector<qb::Vec2>& working, float widthStart, float widthEnd,
                             bool keepLastAngle, float& colliderAngle,
                             std::vector<qb::Vec2>& outline);

    /// Cuts an outline made by BuildOutline across the line at every `stretch`-th outlined
    /// point (`stretch` at least 1) into closed rings of `stretch` segments each, the last
    /// one holding what is left, in `rings` (resized to their count; unused entries go).
    /// Neighbouring rings share their cut; together they cover what the whole outline
    /// covers wherever the outline does not fold over itself, and the rings before the last
    /// two depend only on points that adding a point at the end leaves alone.
    static void SplitOutline(const std::vector<qb::Vec2>& outline, size_t stretch,
                             std::vector<std::vector<qb::Vec2>>& rings);

    /// Drops every point that, seen from the point after it, lies within `errorAllow`
    /// degrees of the direction to the kept point before it. The first and the last point
    /// always stay; fewer than 4 points come back unchanged.
    static std::vector<qb::Vec2> OptimizeLine(const std::vector<qb::Vec2>& listPoints,
                                              float errorAllow);
};
