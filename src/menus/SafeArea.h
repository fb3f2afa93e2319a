// Fits a UI panel inside the screen's safe area (clear of notches and rounded corners)
// by setting its anchors to the safe rectangle.
#pragma once

#include "menus/ScreenChange.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace qb {
class RectTransform;
}

class SafeArea : public qb::Component {
  public:
    /// x, y, width, height in pixels, measured from the bottom-left corner of the screen.
    struct PixelArea {
        float x = 0, y = 0, width = 0, height = 0;
    };

    qb::Ref<qb::RectTransform> rect;
    PixelArea safeArea;
    qb::Vec2 minAnchor{0, 0};
    qb::Vec2 maxAnchor{1, 1};

    /// On creation: anchors the panel to the safe area.
    void Awake() override;
    /// Every frame: anchors it again when a desktop window changed size or insets.
    void Update() override;
    void Fit();

  private:
    ScreenChange screen_;
};
