/*
 * Builds a snapshot of the UI and answers questions about it. Collect sorts the canvases, and
 * Walker goes down each one depth first, combining every element's transform with its parent's
 * mapping. Nodes are appended parent first and in drawing order, so reading them backwards gives
 * the top-most first, which HitTest relies on, and parent indices lead back up for HandlerOf. The
 * snapshot holds plain pointers to live objects, so collect it anew once objects may have been
 * destroyed.
 */
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace qb {

namespace {

// All four corners are needed, because a turn or mirror can make any of them the extreme one. A
// 100x20 rectangle turned by 90 degrees has bounds of 20x100.
UiRect Bounds(const UiAffine& a, const UiRect& r) {
    const Vec2 corners[4] = {a.Apply(r.min()), a.Apply({r.x + r.width, r.y}),
                             a.Apply({r.x, r.y + r.height}), a.Apply(r.max())};
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Angle in (-180, 180].
float Normalised(float degrees) {
    // fmod leaves a value between -360 and 360, so one correction is enough: 270 becomes -90, -180
    // becomes 180, and 540 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Splits the mapping into a turn, a scale and a mirror for drawing. A mirrored mapping can
// be read as a flip in x or in y with turns half a circle apart; the smaller turn is taken,
// so a plain mirror draws upright.
void Decompose(UiNode& n) {
    const UiAffine& a = n.toDrawn;
    const float sx = a.ex.Length();
    // A negative determinant means the mapping mirrors. Divided by the length of ex, its size is
    // the height across ex, so ex (0, 2) and ey (-3, 0) give scale (2, 3) and a turn of 90.
    const float det = Vec2::Cross(a.ex, a.ey);
    if (a.AxisAligned()) {
        n.rotation = 0.0f;
        n.scale = {std::fabs(a.ex.x), std::fabs(a.ey.y)};
        n.flipX = a.ex.x < 0.0f;
        n.flipY = a.ey.y < 0.0f;
    } else if (sx > 0.0f) {
        n.scale = {sx, std::fabs(det) / sx};
        n.flipX = n.flipY = false;
        n.rotation = Normalised(std::atan2(a.ex.y, a.ex.x) * kRad2Deg);
        // An x mirror turned by 10 degrees has ex pointing at -170. Adding 180 gives 10, which is
        // smaller, so it becomes a turn of 10 with flipX. A y mirror turned by 10 already reads 10
        // and gets flipY.
        if (det < 0.0f) {
            const float asFlipX = Normalised(n.rotation + 180.0f);
            if (std::fabs(asFlipX) < std::fabs(n.rotation)) {
                n.rotation = asFlipX;
                n.flipX = true;
            } else {
                n.flipY = true;
            }
        }
        // A turn that came back round (a shake ending at 360) draws as upright pixels.
        if (std::fabs(n.rotation) < 1e-3f) n.rotation = 0.0f;
    } else {
        // ex has no length here, so there is no direction to take an angle from, and the box
        // shrinks to a point.
        n.rotation = 0.0f;
        n.scale = {0.0f, 0.0f};
    }
    const Vec2 c = a.Apply(n.layout.center());
    const Vec2 size{n.layout.width * n.scale.x, n.layout.height * n.scale.y};
    n.box = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

// A disabled component counts as absent, so a later enabled one of the same type on the object is
// still found.
template <class T>
T* Enabled(const GameObject& go) {
    for (T* c : go.GetComponents<T>()) {
        if (c->enabled()) return c;
    }
    return nullptr;
}

// Off means an enabled component with interactable false. A Button component that is itself
// disabled does not grey the element.
bool IsOff(const GameObject& go) {
    const Button* b = Enabled<Button>(go);
    const Slider* s = Enabled<Slider>(go);
    return (b && !b->interactable) || (s && !s->interactable);
}

struct Walker {
    UiCanvasView& view;
    bool withPress;

    void Visit(GameObject& go, int parent, const UiAffine& parentMap) {
        // A reference into the vector that push_back below may reallocate, so it must not be used
        // after that.
        const UiNode& up = view.nodes[size_t(parent)];
        UiNode node;
        node.object = &go;
        node.parent = parent;
        node.rectTransform = go.GetComponent<RectTransform>();
        // Layout starts from the parent's layout, not its drawn rectangle, so turns and scales
        // never change sizes. They only enter through the mapping.
        node.layout = node.rectTransform ? node.rectTransform->RectIn(up.layout) : up.layout;
        node.disabledLook = up.disabledLook || IsOff(go);

        // The transform acts about the pivot, in the parent's drawn frame:
        // p' = P + offset + R(turn) * (k * (p - P)), then the parent's mapping.
        const Transform& tr = go.transform();
        Vec2 k = tr.localScale().xy();
        if (withPress) {
            // The squash multiplies the element's own scale, so (2, 2) becomes (1.92, 1.8), and
            // children inherit it through the mapping.
            if (const Button* b = Enabled<Button>(go); b && b->pressed()) {
                k = {k.x * UiTree::kPressSquash.x, k.y * UiTree::kPressSquash.y};
            }
        }
        const Vec2 pivot = node.rectTransform ? node.rectTransform->pivot : Vec2{0.5f, 0.5f};
        const Vec2 P{node.layout.x + node.layout.width * pivot.x,
                     node.layout.y + node.layout.height * pivot.y};
        const float turn = tr.localRotation();
        // Without a turn the cross terms are written as exact zeros, which AxisAligned tests for.
        // Tiny rounding leftovers would send upright elements down the turned path.
        const Vec2 lx = turn == 0.0f ? Vec2{k.x, 0} : Rotate({k.x, 0}, turn);
        const Vec2 ly = turn == 0.0f ? Vec2{0, k.y} : Rotate({0, k.y}, turn);
        // Chosen so that the pivot lands on P plus the local position. With P (50, 50), scale 2
        // and no offset the shift is (-50, -50), and the pivot maps to 100 - 50 = 50 again.
        const Vec2 shift = P + tr.localPosition().xy() - lx * P.x - ly * P.y;
        UiAffine map;
        // The axes are directions and must not pick up the parent's offset, while the shift is a
        // point and must.
        map.ex = parentMap.ApplyVector(lx);
        map.ey = parentMap.ApplyVector(ly);
        map.offset = parentMap.Apply(shift);
        node.toDrawn = map;
        node.drawn = Bounds(map, node.layout);
        Decompose(node);

        const int index = static_cast<int>(view.nodes.size());
        view.nodes.push_back(node);
        VisitChildren(go, index, map);
    }

    void VisitChildren(GameObject& go, int index, const UiAffine& map) {
        // A copy: the vector of nodes may grow while we walk.
        const std::vector<Transform*> children = go.transform().children();
        for (Transform* t : children) {
            GameObject& child = t->gameObject();
            // Skipping a child skips everything below it.
            if (!child.activeSelf() || child.destroyPending()) continue;
            // An enabled nested canvas gets its own view from Collect, so walking it here would
            // list its elements twice. With its Canvas disabled it is an ordinary element.
            if (const Canvas* c = child.GetComponent<Canvas>(); c && c->enabled()) continue;
            Visit(child, index, map);
        }
    }
};

}  // namespace

bool UiAffine::Invert(Vec2 p, Vec2& out) const {
    const float det = Vec2::Cross(ex, ey);
    // The negated test also refuses NaN, and out is left untouched on failure.
    if (!(std::fabs(det) > 1e-12f)) return false;
    const Vec2 q = p - offset;
    // Cramer's rule. With ex (2, 0), ey (0, 4) and offset (10, 10), the point (14, 18) gives q (4,
    // 8), determinant 8 and the result (2, 2).
    out = {Vec2::Cross(q, ey) / det, Vec2::Cross(ex, q) / det};
    return true;
}

bool UiNode::Contains(Vec2 p) const {
    // Upright elements test their rectangle as before, edges included.
    if (toDrawn.AxisAligned()) return drawn.Contains(p);
    Vec2 local;
    // The drawn bounds of a turned element include empty corners, so the point is taken back to
    // the layout and tested there.
    return toDrawn.Invert(p, local) && layout.Contains(local);
}

std::vector<UiCanvasView> UiTree::Collect(Runtime& rt, bool withPressSquash) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : rt.FindObjectsOfType<Canvas>()) {
        if (c->enabled() && !c->gameObject().destroyPending()) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->drawSerial() < b->drawSerial();
    });
    std::vector<UiCanvasView> out;
    out.reserve(canvases.size());
    for (Canvas* c : canvases) {
        UiCanvasView& view = out.emplace_back();
        view.canvas = c;
        view.scale = c->scaleFactor();
        UiNode root;
        root.object = &c->gameObject();
        root.rectTransform = root.object->GetComponent<RectTransform>();
        // The root fills the canvas rectangle and its children start from the identity mapping, so
        // the canvas object's own transform moves nothing.
        root.layout = root.drawn = root.box = c->rect();
        root.disabledLook = IsOff(*root.object);
        view.nodes.push_back(root);
        Walker{view, withPressSquash}.VisitChildren(*root.object, 0, UiAffine{});
    }
    return out;
}

bool UiTree::TakesPresses(const GameObject& go) {
    // Interactable is not asked, so a greyed button still stops presses from reaching what lies
    // behind it.
    if (Enabled<Button>(go) || Enabled<Slider>(go)) return true;
    for (const Image* img : go.GetComponents<Image>()) {
        if (img->enabled() && img->raycastTarget) return true;
    }
    return false;
}

Component* UiTree::HandlerOf(const UiCanvasView& view, int node) {
    for (int i = node; i >= 0; i = view.nodes[size_t(i)].parent) {
        const GameObject& go = *view.nodes[size_t(i)].object;
        // On an object with both, the button wins. The handler may be non-interactable, which
        // callers must check themselves.
        if (Button* b = Enabled<Button>(go)) return b;
        if (Slider* s = Enabled<Slider>(go)) return s;
    }
    return nullptr;
}

UiHit UiTree::HitTest(const std::vector<UiCanvasView>& canvases, Vec2 screenPoint) {
    for (auto view = canvases.rbegin(); view != canvases.rend(); ++view) {
        // Converted once per canvas, as each has its own mapping from the screen.
        const Vec2 p = view->canvas->ScreenToCanvas(screenPoint);
        for (int i = static_cast<int>(view->nodes.size()) - 1; i >= 0; --i) {
            const UiNode& n = view->nodes[size_t(i)];
            if (!n.Contains(p) || !TakesPresses(*n.object)) continue;
            UiHit hit;
            // Points into the caller's vector, which must outlive the hit.
            hit.canvas = &*view;
            hit.node = i;
            hit.handler = HandlerOf(*view, i);
            return hit;
        }
    }
    return {};
}

}  // namespace qb

namespace qb {

const std::string& UiTree::ShownSprite(const Image& image) {
    const Button* b = Enabled<Button>(image.gameObject());
    // Without a disabledSprite the image keeps its own. The result refers to a string inside the
    // component, so it lasts no longer than that component.
    if (b && !b->interactable && !b->disabledSprite.empty()) return b->disabledSprite;
    return image.sprite;
}

int UiTree::NodeOf(const UiCanvasView& view, const GameObject& object) {
    for (size_t i = 0; i < view.nodes.size(); ++i) {
        if (view.nodes[i].object == &object) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace qb
