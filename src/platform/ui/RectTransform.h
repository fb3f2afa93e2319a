// Layout of a UI element inside its parent rectangle: anchors, pivot, size and offset, in
// canvas units (a 1080x1920 reference screen scaled by the canvas scaler).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // y up, origin bottom-left of the canvas
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
};

/// The parent rectangle is the nearest ancestor's RectTransform; an element on a Canvas
/// object (or without any ancestor rectangle) lays out in the whole canvas. Layout never
/// reads the transform. Drawing and hit-testing then apply it about the pivot, as in a
/// scene graph: the local position is an offset in canvas units, then the rotation and
/// the scale (negative mirrors), and the parents' transforms on top, so children turn
/// and scale about their parent's pivot. Under a canvas object at the origin, unturned and
/// unscaled, moving the transform's world position by d moves the element by d canvas units.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};   // pivot offset from the anchor reference point
    Vec2 sizeDelta{100, 100};  // size minus the anchors' span
    /// The anchors follow the screen's safe area instead (a HUD root under the canvas).
    bool fitSafeArea = false;

    /// The element's rectangle in canvas units, following the parents' rectangles.
    UiRect rect() const;
    Vec2 size() const { return {rect().width, rect().height}; }
    /// The rectangle inside a given parent rectangle.
    UiRect RectIn(const UiRect& parent) const;
    /// The rectangle this element lays out in.
    UiRect ParentRect() const;

    /// Both anchors at one point, sized and placed in canvas units.
    void SetFixed(Vec2 anchor, Vec2 position, Vec2 elementSize);
    /// The lower-left and upper-right corners relative to the anchors' corners (a stretched
    /// element's margins, the right and top ones negative). Setting one keeps the other.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    /// Stretched between the anchors, inset by these margins (left, bottom, right, top).
    void SetStretch(Vec2 min, Vec2 max, float left = 0, float bottom = 0, float right = 0,
                    float top = 0);
};

}  // namespace qb
