// The UI as it stands this frame: every active canvas in drawing order, and the elements
// under each in hierarchy order with their rectangles after scales and press squash.
// Drawing and hit-testing both read it, so what is hit is what is drawn.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace qb {

class Canvas;
class Component;
class GameObject;
class Runtime;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr;  // null: the element fills its parent's rect
    UiRect layout;                           // canvas units, before scales
    UiRect drawn;                            // canvas units, as drawn and hit
    bool disabledLook = false;               // inside a button or slider that is off
    int parent = -1;                         // index of the parent node; -1 for the root
};

struct UiCanvasView {
    Canvas* canvas = nullptr;
    float scale = 1.0f;         // screen pixels per canvas unit
    std::vector<UiNode> nodes;  // nodes[0] is the canvas object
};

struct UiHit {
    const UiCanvasView* canvas = nullptr;
    int node = -1;                 // the top-most element taking presses
    Component* handler = nullptr;  // its nearest Button or Slider (self or ancestor), if any
    explicit operator bool() const { return node >= 0; }
    GameObject* object() const { return canvas ? canvas->nodes[size_t(node)].object : nullptr; }
};

class UiTree {
  public:
    /// Scale of a pressed button (and what it holds): a slight squash.
    static constexpr Vec2 kPressSquash{0.96f, 0.9f};

    /// Collects the active canvases of the runtime, lowest sorting order first (creation
    /// order among equals). A canvas below another canvas is collected on its own.
    static std::vector<UiCanvasView> Collect(Runtime& rt, bool withPressSquash);
    /// The top-most element taking presses under a screen point: later canvases first,
    /// later elements first. Enabled buttons and sliders take presses, and so do images
    /// marked as raycast targets.
    static UiHit HitTest(const std::vector<UiCanvasView>& canvases, Vec2 screenPoint);
    static bool TakesPresses(const GameObject& object);
    /// The nearest enabled Button or Slider of a node or its ancestors.
    static Component* HandlerOf(const UiCanvasView& view, int node);
};

}  // namespace qb
