#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace qb {

namespace {

// Maps layout points to drawn points: p * scale + offset.
struct Affine {
    Vec2 scale{1, 1};
    Vec2 offset{};
    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
};

UiRect Map(const Affine& a, const UiRect& r) {
    const Vec2 p = a.Apply(r.min());
    const Vec2 q = a.Apply(r.max());
    const Vec2 lo{std::min(p.x, q.x), std::min(p.y, q.y)};
    const Vec2 hi{std::max(p.x, q.x), std::max(p.y, q.y)};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

template <class T>
T* Enabled(const GameObject& go) {
    for (T* c : go.GetComponents<T>()) {
        if (c->enabled()) return c;
    }
    return nullptr;
}

bool IsOff(const GameObject& go) {
    const Button* b = Enabled<Button>(go);
    const Slider* s = Enabled<Slider>(go);
    return (b && !b->interactable) || (s && !s->interactable);
}

struct Walker {
    UiCanvasView& view;
    bool withPress;

    void Visit(GameObject& go, int parent, const Affine& parentMap) {
        const UiNode& up = view.nodes[size_t(parent)];
        UiNode node;
        node.object = &go;
        node.parent = parent;
        node.rectTransform = go.GetComponent<RectTransform>();
        node.layout = node.rectTransform ? node.rectTransform->RectIn(up.layout) : up.layout;
        node.disabledLook = up.disabledLook || IsOff(go);

        // Scale about the pivot: p' = P + (p - P) * k, then the parent's mapping.
        Vec2 k = go.transform().localScale().xy();
        if (withPress) {
            if (const Button* b = Enabled<Button>(go); b && b->pressed()) {
                k = {k.x * UiTree::kPressSquash.x, k.y * UiTree::kPressSquash.y};
            }
        }
        const Vec2 pivot = node.rectTransform ? node.rectTransform->pivot : Vec2{0.5f, 0.5f};
        const Vec2 P{node.layout.x + node.layout.width * pivot.x,
                     node.layout.y + node.layout.height * pivot.y};
        Affine map;
        map.scale = {k.x * parentMap.scale.x, k.y * parentMap.scale.y};
        map.offset = {P.x * (1 - k.x) * parentMap.scale.x + parentMap.offset.x,
                      P.y * (1 - k.y) * parentMap.scale.y + parentMap.offset.y};
        node.drawn = Map(map, node.layout);

        const int index = static_cast<int>(view.nodes.size());
        view.nodes.push_back(node);
        VisitChildren(go, index, map);
    }

    void VisitChildren(GameObject& go, int index, const Affine& map) {
        // A copy: the vector of nodes may grow while we walk.
        const std::vector<Transform*> children = go.transform().children();
        for (Transform* t : children) {
            GameObject& child = t->gameObject();
            if (!child.activeSelf() || child.destroyPending()) continue;
            if (const Canvas* c = child.GetComponent<Canvas>(); c && c->enabled()) continue;
            Visit(child, index, map);
        }
    }
};

}  // namespace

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
        root.layout = root.drawn = c->rect();
        root.disabledLook = IsOff(*root.object);
        view.nodes.push_back(root);
        Walker{view, withPressSquash}.VisitChildren(*root.object, 0, Affine{});
    }
    return out;
}

bool UiTree::TakesPresses(const GameObject& go) {
    if (Enabled<Button>(go) || Enabled<Slider>(go)) return true;
    for (const Image* img : go.GetComponents<Image>()) {
        if (img->enabled() && img->raycastTarget) return true;
    }
    return false;
}

Component* UiTree::HandlerOf(const UiCanvasView& view, int node) {
    for (int i = node; i >= 0; i = view.nodes[size_t(i)].parent) {
        const GameObject& go = *view.nodes[size_t(i)].object;
        if (Button* b = Enabled<Button>(go)) return b;
        if (Slider* s = Enabled<Slider>(go)) return s;
    }
    return nullptr;
}

UiHit UiTree::HitTest(const std::vector<UiCanvasView>& canvases, Vec2 screenPoint) {
    for (auto view = canvases.rbegin(); view != canvases.rend(); ++view) {
        const Vec2 p = view->canvas->ScreenToCanvas(screenPoint);
        for (int i = static_cast<int>(view->nodes.size()) - 1; i >= 0; --i) {
            const UiNode& n = view->nodes[size_t(i)];
            if (!n.drawn.Contains(p) || !TakesPresses(*n.object)) continue;
            UiHit hit;
            hit.canvas = &*view;
            hit.node = i;
            hit.handler = HandlerOf(*view, i);
            return hit;
        }
    }
    return {};
}

}  // namespace qb
