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
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};   // pivot offset from the anchor reference point
    Vec2 sizeDelta{100, 100};  // size minus the anchors' span

    /// The element's rectangle in canvas units, following the parents' rectangles.
    UiRect rect() const;
    Vec2 size() const { return {rect().width, rect().height}; }
};

}  // namespace qb
