// Orthographic 2D camera maths: which part of the world a viewport of pixels shows, and
// the conversions between world units (y up) and pixels (origin top-left, y down).
#pragma once

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace qb {

class Camera2D {
  public:
    float orthographicSize = 5.0f;  // half the visible height in world units
    Vec2 position{};                // world point at the viewport's centre

    /// Pixels per world unit for a viewport; 0 when the camera or the viewport is empty.
    float PixelsPerUnit(const PixelRect& viewport) const;
    /// Visible width and height in world units.
    Vec2 ViewSize(const PixelRect& viewport) const;

    /// The viewport's pixel coordinates are those of the result (window pixels for the
    /// letterbox rectangle, game-area pixels for {0, 0, w, h}).
    Vec2 WorldToScreen(Vec2 world, const PixelRect& viewport) const;
    /// A degenerate camera or viewport maps every pixel to the camera position.
    Vec2 ScreenToWorld(Vec2 screen, const PixelRect& viewport) const;
};

}  // namespace qb
