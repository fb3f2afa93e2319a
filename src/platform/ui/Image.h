// A UI picture: a sprite or a plain colour filling its rect, optionally only partly
// (horizontal or radial fill), as timer bars and star bars need.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
  public:
    std::string sprite;  // empty: a plain rectangle in `color`
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    bool fillOrigin = false;  // horizontal: false fills from the left; radial: from top
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool raycastTarget = false;  // takes presses even without a button

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace qb
