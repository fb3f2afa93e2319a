// Root of a UI tree, drawn over the world. The scaler maps the 1080x1920 reference
// layout to the real screen, matching width, height, or a blend of both.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawSerial.h"
#include "platform/ui/RectTransform.h"

namespace qb {

/// Everything below a Canvas object draws in hierarchy order (later siblings on top),
/// after the world. Without a CanvasScaler one canvas unit is one screen pixel.
class Canvas final : public Component {
  public:
    int sortingOrder = 0;  // canvases draw in this order, all after the world

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The whole canvas: {0, 0, canvas width, canvas height}.
    UiRect rect() const;
    /// Canvas units (y up) to screen pixels (y down) and back.
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    uint64_t drawSerial() const { return drawSerial_; }

  private:
    uint64_t drawSerial_ = NextDrawSerial();
};

class CanvasScaler : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 keeps the width, 1 keeps the height

    /// Screen pixels per canvas unit: the width and height ratios blended in log space,
    /// exp(lerp(log(w / refW), log(h / refH), match)). 1 for a degenerate reference.
    float ScaleFactor() const;
    /// The same for any screen size.
    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
    /// The canvas size in canvas units for the current screen.
    Vec2 CanvasSize() const;
};

}  // namespace qb
