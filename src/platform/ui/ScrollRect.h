// A vertical scroll view: its content element (a child anchored at the view's top, taller
// than the view) moves up and down under the wheel, a finger or mouse drag, and the arrow
// and page keys. A drag that starts on a button of the content scrolls instead of
// clicking it. Nothing is clipped: the screen around the view covers what scrolls out.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace qb {

class RectTransform;

class ScrollRect : public Component {
  public:
    Ref<RectTransform> content;
    float wheelStep = 160;  // canvas units per wheel notch and per arrow key
    /// Pointer travel (canvas units) after which a press becomes a drag.
    float dragThreshold = 24;

    /// How far the content is scrolled down from its top, 0..MaxOffset().
    float offset() const { return offset_; }
    void SetOffset(float value);
    /// The content's height beyond the view's; 0 when it fits.
    float MaxOffset() const;

    /// Every frame: wheel over the view, drag, and keys (for the top-most scroll view).
    void Update() override;

  private:
    bool Contains(Vec2 screenPoint) const;
    bool TopMost() const;

    float offset_ = 0;
    bool tracking_ = false;  // a press began over the view
    bool dragging_ = false;
    Vec2 pressAt_{};  // canvas units
    float offsetAtPress_ = 0;
};

}  // namespace qb
