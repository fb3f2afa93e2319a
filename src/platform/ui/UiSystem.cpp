/*
 * Drives buttons and sliders from the pointer each frame, or from an element name on request. Both
 * ways collect a fresh UiTree, ask it what lies under a point and act on the handler found there.
 * Between frames only pressed_ and dragging_ are kept: AfterInput sets them on a press and clears
 * them on release, and CancelPress drops the button early. A tap by name leaves both alone.
 */
#include "platform/ui/UiSystem.h"

#include "platform/app/AppHooks.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTree.h"

namespace qb {

namespace {

// Takes the screen point to canvas units and back through the element's mapping into its layout.
// With x 100 and width 400, a layout point at 300 gives (300 - 100) / 400 = 0.5. Points past
// either end are clamped.
float SliderPosition(const UiCanvasView& view, const GameObject& go, Vec2 screen) {
    for (const UiNode& n : view.nodes) {
        if (n.object != &go) continue;
        // Along the slider's own width, so a turned or mirrored slider follows the finger.
        Vec2 p;
        // The width test guards the division below, and p is only filled when Invert succeeds.
        if (!(n.layout.width > 0) || !n.toDrawn.Invert(view.canvas->ScreenToCanvas(screen), p)) {
            return 0.0f;
        }
        return Clamp01((p.x - n.layout.x) / n.layout.width);
    }
    return 0.0f;
}

// The result points into the given tree and must not outlive it. Null means no collected canvas
// holds the object, for instance because it was deactivated during a drag.
const UiCanvasView* ViewOf(const std::vector<UiCanvasView>& tree, const GameObject& go) {
    for (const UiCanvasView& v : tree) {
        for (const UiNode& n : v.nodes) {
            if (n.object == &go) return &v;
        }
    }
    return nullptr;
}

}  // namespace

void UiSystem::AfterInput() {
    // Done before the early return, so sliders are synced on frames without a press as well.
    for (Slider* s : rt_.FindObjectsOfType<Slider>())
        s->SyncVisuals();
    Input& input = rt_.input();
    // The tree is only looked at for a press, or while a button or a slider is held: most
    // frames have neither, and walking every canvas cost more than the physics step.
    if (!input.rawDown() && !pressed_ && !dragging_) return;
    // Collected without the press squash. At 0.9 a button 100 units high with a central pivot
    // would lose 5 units at top and bottom, and a finger near its edge would fall off by pressing
    // it.
    const std::vector<UiCanvasView> tree = UiTree::Collect(rt_, false);
    const Vec2 pointer = input.pointerPosition();

    if (input.rawDown()) {
        if (const UiHit hit = UiTree::HitTest(tree, pointer)) {
            // Claimed even when there is no handler or it is not interactable, so a plain panel or
            // a greyed button still keeps the press from the game.
            input.ConsumePress();
            if (auto* b = dynamic_cast<Button*>(hit.handler); b && b->interactable) {
                pressed_ = b;
            } else if (auto* s = dynamic_cast<Slider*>(hit.handler); s && s->interactable) {
                dragging_ = s;
            }
        }
    }

    // Also runs on the frame of the press itself, so a press and release within one frame still
    // clicks.
    if (Button* b = pressed_.get()) {
        const UiHit hit = UiTree::HitTest(tree, pointer);
        const bool usable = b->isActiveAndEnabled() && b->interactable;
        // Compares handlers, not objects, so a raycast image inside the button counts as the
        // button. Sliding off lifts the button and sliding back presses it again.
        const bool over = usable && hit.handler == b;
        b->pressed_ = input.rawHeld() && over;
        if (!input.rawHeld()) {
            b->pressed_ = false;
            // Cleared before Click, because listeners run arbitrary code: they see no held button,
            // and b is not touched after they return.
            pressed_.Reset();
            if (input.rawUp() && over) b->Click();
        }
    }

    if (Slider* s = dragging_.get()) {
        const UiCanvasView* view = ViewOf(tree, s->gameObject());
        // The pointer need not stay over the slider. The release frame still counts, so the final
        // position is kept, and a slider switched off during the drag keeps its value.
        if (view && s->isActiveAndEnabled() && s->interactable &&
            (input.rawHeld() || input.rawUp())) {
            s->SetNormalizedValue(SliderPosition(*view, s->gameObject(), pointer));
        }
        if (!input.rawHeld()) dragging_.Reset();
    }
}

bool UiSystem::TapByName(const std::string& name) {
    const std::vector<UiCanvasView> tree = UiTree::Collect(rt_, false);
    // Top-most first, as a finger would find it.
    for (auto view = tree.rbegin(); view != tree.rend(); ++view) {
        // A signed index, since the loop ends by reaching -1.
        for (int i = static_cast<int>(view->nodes.size()) - 1; i >= 0; --i) {
            const UiNode& n = view->nodes[size_t(i)];
            if (n.object->name != name || !UiTree::TakesPresses(*n.object)) continue;
            const Vec2 centre = view->canvas->CanvasToScreen(n.drawn.center());
            Component* handler = UiTree::HandlerOf(*view, i);
            const UiHit hit = UiTree::HitTest(tree, centre);
            // The centre may belong to another object as long as both lead to the same handler,
            // such as an image lying on a button. Without a handler only the element itself will
            // do.
            if (hit.object() != n.object && (!handler || hit.handler != handler)) {
                rt_.log().Error("UI tap: '" + name + "' is covered by '" +
                                (hit ? hit.object()->name : std::string("nothing")) + "'");
                return false;
            }
            if (auto* b = dynamic_cast<Button*>(handler)) {
                if (!b->interactable) {
                    rt_.log().Error("UI tap: button '" + name + "' is not interactable");
                    return false;
                }
                b->Click();
            } else if (auto* s = dynamic_cast<Slider*>(handler)) {
                if (!s->interactable) {
                    rt_.log().Error("UI tap: slider '" + name + "' is not interactable");
                    return false;
                }
                // Uses the tapped element's centre: about 0.5 for the slider itself, or the
                // handle's current place when a handle that takes presses is tapped.
                s->SetNormalizedValue(SliderPosition(*view, s->gameObject(), centre));
            }
            // An element without a handler, such as a panel, also counts as tapped, though nothing
            // happens.
            return true;
        }
    }
    rt_.log().Error("UI tap: no active interactive element named '" + name + "'");
    return false;
}

GameObject* UiSystem::ElementAt(Vec2 screenPoint) const {
    const std::vector<UiCanvasView> tree = UiTree::Collect(rt_, false);
    return UiTree::HitTest(tree, screenPoint).object();
}

Button* UiSystem::pressedButton() const {
    return pressed_.get();
}

void UiSystem::CancelPress() {
    // AfterInput only updates the button held in pressed_, so the flag must be cleared before the
    // reference is lost or the button would stay squashed.
    if (Button* b = pressed_.get()) b->pressed_ = false;
    pressed_.Reset();
}

void UiSystem::ConnectHooks(AppHooks& hooks) {
    // The hook captures this, so it must not be called once this system is gone.
    hooks.tap = [this](const std::string& name) { return TapByName(name); };
}

}  // namespace qb
