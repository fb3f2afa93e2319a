// Root of a UI tree, drawn over the world. The scaler maps the 1080x1920 reference
// layout to the real screen, matching width, height, or a blend of both.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class Canvas : public Component {
  public:
    int sortingOrder = 0;  // canvases draw in this order, all after the world
};

class CanvasScaler : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 keeps the width, 1 keeps the height

    /// Canvas units per screen pixel inverted: screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas size in canvas units for the current screen.
    Vec2 CanvasSize() const;
};

}  // namespace qb
