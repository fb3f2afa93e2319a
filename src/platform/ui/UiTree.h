// The UI as it stands this frame: every active canvas in drawing order, and the elements
// under each in hierarchy order with where they are drawn after their transforms' offsets,
// turns, scales and the press squash. Drawing and hit-testing both read it, so what is hit
// is what is drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace qb {

class Canvas;
class Component;
class GameObject;
class Image;
class Runtime;

/// Maps layout points to drawn points (both canvas units): p' = ex * p.x + ey * p.y + offset.
struct UiAffine {
    Vec2 ex{1, 0};
    Vec2 ey{0, 1};
    Vec2 offset{};

    Vec2 Apply(Vec2 p) const { return ex * p.x + ey * p.y + offset; }
    Vec2 ApplyVector(Vec2 v) const { return ex * v.x + ey * v.y; }
    /// Neither turned nor skewed (mirroring and scaling allowed).
    bool AxisAligned() const { return ex.y == 0.0f && ey.x == 0.0f; }
    /// The layout point drawn at `p`; false when the mapping squashes to a line.
    bool Invert(Vec2 p, Vec2& out) const;
};

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr;  // null: the element fills its parent's rect
    UiRect layout;                           // canvas units, before the transforms
    UiAffine toDrawn;                        // layout to drawn, the parents' included
    UiRect drawn;                            // canvas units: bounds of what is drawn and hit
    // The drawn picture as an upright box turned about its centre: the layout size times
    // `scale`, centred where the layout's centre is drawn, turned by `rotation` degrees
    // counter-clockwise and mirrored by the flips (skew from a non-uniform scale under a
    // turn is not modelled).
    UiRect box;
    float rotation = 0.0f;
    Vec2 scale{1, 1};
    bool flipX = false;
    bool flipY = false;
    bool disabledLook = false;  // inside a button or slider that is off
    int parent = -1;            // index of the parent node; -1 for the root

    /// Whether a canvas point lies on the element as drawn (its turned rectangle).
    bool Contains(Vec2 canvasPoint) const;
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
    /// The sprite an image shows now: its button's disabledSprite while that button (on
    /// the same object) is not interactable and has one, otherwise its own sprite.
    static const std::string& ShownSprite(const Image& image);
    /// Index of the object's node in the view, or -1.
    static int NodeOf(const UiCanvasView& view, const GameObject& object);
};

}  // namespace qb
