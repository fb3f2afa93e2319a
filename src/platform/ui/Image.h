// A UI picture: a sprite or a plain colour filling its rect, optionally only partly
// (horizontal, vertical or radial fill), as timer bars and star bars need, and optionally
// clipped by another image's picture (pupils in eye sockets).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace qb {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class ImageMaskMode { None, VisibleInside, VisibleOutside };

class Image : public Component {
  public:
    std::string sprite;  // empty: a plain rectangle in `color`
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    /// Horizontal: false fills from the left, true from the right. Vertical: false from
    /// the bottom, true from the top. Radial: false starts at twelve o'clock, true at six.
    bool fillOrigin = false;
    bool fillClockwise = true;
    bool preserveAspect = false;  // a sprite keeps its aspect, centred in the rect
    bool raycastTarget = false;   // takes presses even without a button
    float cornerRadius = 0.0f;    // canvas units; rounds a plain rectangle (filled or not)
    /// Another image on the same canvas whose picture, as drawn this frame, clips this one:
    /// visible only inside it or only outside it. A mask that is not drawn this frame
    /// hides an "inside" image and leaves an "outside" one whole. The mask still draws.
    Ref<Image> mask;
    ImageMaskMode maskMode = ImageMaskMode::None;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1 (NaN counts as 0).
    void SetFillAmount(float v) { fillAmount_ = v > 0.0f ? Clamp01(v) : 0.0f; }

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace qb
