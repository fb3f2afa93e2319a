/*
 * Turns wheel, drag and key input into one offset, and writes it to the content's anchored y. All
 * of it goes through SetOffset, which clamps against the current heights. Update handles the
 * pointer first, for a view under it, and then the keys, which only the last enabled scroll view
 * in the collected canvas order receives.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace qb {

float ScrollRect::MaxOffset() const {
    const auto* view = gameObject().GetComponent<RectTransform>();
    const RectTransform* list = content.get();
    if (!view || !list) return 0.0f;
    return std::max(0.0f, list->rect().height - view->rect().height);
}

void ScrollRect::SetOffset(float value) {
    // Canvas y points up, so a larger offset raises the content and reveals what lies further
    // down.
    offset_ = std::clamp(value, 0.0f, MaxOffset());
    if (RectTransform* list = content.get()) list->anchoredPosition.y = offset_;
}

bool ScrollRect::Contains(Vec2 screenPoint) const {
    for (const UiCanvasView& view : UiTree::Collect(runtime(), false)) {
        const int node = UiTree::NodeOf(view, gameObject());
        // The point is converted by the canvas that holds this view, since each canvas may have
        // its own scale. A view found on no canvas contains nothing.
        if (node >= 0)
            return view.nodes[size_t(node)].Contains(view.canvas->ScreenToCanvas(screenPoint));
    }
    return false;
}

bool ScrollRect::TopMost() const {
    const ScrollRect* top = nullptr;
    for (const UiCanvasView& view : UiTree::Collect(runtime(), false)) {
        for (const UiNode& node : view.nodes) {
            // Later nodes overwrite earlier ones, so the last match is kept.
            if (const auto* s = node.object->GetComponent<ScrollRect>(); s && s->enabled()) top = s;
        }
    }
    return top == this;
}

void ScrollRect::Update() {
    Runtime& rt = runtime();
    const Input& input = rt.input();
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const Vec2 pointer = input.pointerPosition();

    if (input.scrollDelta() != 0.0f && Contains(pointer))
        SetOffset(offset_ - input.scrollDelta() * wheelStep);

    if (input.rawDown() && Contains(pointer)) {
        tracking_ = true;
        dragging_ = false;
        // Stored in canvas units, so the drag threshold means the same distance at any screen
        // scale.
        pressAt_ = pointer / scale;
        offsetAtPress_ = offset_;
    }
    if (tracking_) {
        // Screen y grows downwards, the content follows the finger.
        const float moved = pointer.y / scale - pressAt_.y;
        if (!dragging_ && std::fabs(moved) >= dragThreshold) {
            dragging_ = true;
            // Runs once per drag, as it begins, so the button under the press is not clicked on
            // release.
            if (auto* ui = rt.GetSystem<UiSystem>()) ui->CancelPress();
        }
        // Measured from the press and not from the last frame: a finger 100 units up gives moved =
        // -100 and an offset 100 larger.
        if (dragging_) SetOffset(offsetAtPress_ - moved);
        if (!input.rawHeld()) tracking_ = dragging_ = false;
    }

    if (!TopMost()) return;
    // A page is 80% of the view, so a 1000-unit view moves by 800 and keeps some old content
    // visible. MaxOffset() is 0 without a RectTransform, so the pointer is valid here.
    const float page =
        MaxOffset() > 0 ? gameObject().GetComponent<RectTransform>()->rect().height * 0.8f : 0.0f;
    if (input.GetKeyDown("Down")) SetOffset(offset_ + wheelStep);
    if (input.GetKeyDown("Up")) SetOffset(offset_ - wheelStep);
    if (input.GetKeyDown("PageDown")) SetOffset(offset_ + page);
    if (input.GetKeyDown("PageUp")) SetOffset(offset_ - page);
    if (input.GetKeyDown("Home")) SetOffset(0);
    if (input.GetKeyDown("End")) SetOffset(MaxOffset());
}

}  // namespace qb
