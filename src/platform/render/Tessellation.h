// Turns lines, rounded rectangles and radial fills into triangle meshes in pixel space.
// Pure functions, so their shapes can be tested without a renderer.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace qb {

struct MeshVertex {
    Vec2 position;  // pixels
    Color color;
    Vec2 uv;  // 0..1 over the texture, when the mesh is drawn with one
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // three per triangle

    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

struct LineStyle {
    float startWidth = 1.0f;  // pixels
    float endWidth = 1.0f;
    Color startColor = Color::Black();
    Color endColor = Color::Black();
    float feather = 1.0f;  // width of the anti-aliased rim, in pixels; 0 for hard edges
};

/// Number of segments of a full circle of this radius in pixels: enough that no chord
/// strays more than a quarter pixel from the arc.
int RoundSegments(float radiusPx);

/// Appends a polyline (pixels): a quad per segment, half discs as caps and, at each bend,
/// a wedge of disc on the outer side, which gives round joins and caps. Width and colour follow the
/// distance along the line, so unevenly spaced points taper evenly. Non-finite points and repeated
/// points are skipped; a single point draws a dot. A line narrower than the rim fades instead of
/// thickening.
void TessellateLine(std::span<const Vec2> points, const LineStyle& style, Mesh& out);

/// Appends a filled rectangle with round corners (radius clamped to half the short side)
/// and an anti-aliased rim of `feather` pixels lying on the rectangle's edge.
void TessellateRoundedRect(const PixelRect& rect, float radius, Color color, float feather,
                           Mesh& out);

/// Appends the part of `rect` swept by a hand that starts at `startDegrees` (clockwise
/// from twelve o'clock) and turns through amount x 360 degrees, clockwise or not. The
/// sweep is made on a square and stretched to the rectangle, as radial fills of images
/// are; uv spans the whole rectangle. The amount is clamped to 0..1.
void TessellateRadialFill(const PixelRect& rect, float amount, float startDegrees, bool clockwise,
                          Color color, Mesh& out);

}  // namespace qb
