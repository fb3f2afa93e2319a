/*
 * Computes an element's rectangle from its anchors, pivot, offset and size. rect() asks
 * ParentRect() for the enclosing rectangle, which in turn calls rect() on the nearest ancestor
 * that has one, so a lookup climbs until it reaches a canvas or the screen. Nothing is cached, so
 * a changed field shows in the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace qb {

UiRect RectTransform::RectIn(const UiRect& parent) const {
    Vec2 aMin = anchorMin;
    Vec2 aMax = anchorMax;
    if (fitSafeArea) {
        const Screen::Rect sa = Screen::safeArea();
        const Vec2 s = Screen::size();
        // Screen y runs down while anchors run up, so the safe area's bottom edge gives the lower
        // anchor. On a 2000-pixel screen with y 100 and height 1800, the anchors are 0.05 and
        // 0.95.
        aMin = {sa.x / s.x, 1.0f - (sa.y + sa.height) / s.y};
        aMax = {(sa.x + sa.width) / s.x, 1.0f - sa.y / s.y};
    }
    const Vec2 lo{parent.x + parent.width * aMin.x, parent.y + parent.height * aMin.y};
    const Vec2 hi{parent.x + parent.width * aMax.x, parent.y + parent.height * aMax.y};
    // For a 1000-wide parent, anchors 0 and 1, a size delta of -40 and a centred pivot, the width
    // is 960 and x is 500 - 480 = 20.
    const Vec2 sz = hi - lo + sizeDelta;
    const Vec2 ref{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    const Vec2 p = ref + anchoredPosition;
    return {p.x - sz.x * pivot.x, p.y - sz.y * pivot.y, sz.x, sz.y};
}

UiRect RectTransform::ParentRect() const {
    const GameObject& go = gameObject();
    if (const Canvas* c = go.GetComponent<Canvas>()) return c->rect();
    // Ancestors with neither component are passed over, so plain grouping objects do not affect
    // layout.
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& up = t->gameObject();
        if (const RectTransform* r = up.GetComponent<RectTransform>()) return r->rect();
        if (const Canvas* c = up.GetComponent<Canvas>()) return c->rect();
    }
    const Vec2 s = Screen::size();
    return {0, 0, s.x, s.y};
}

UiRect RectTransform::rect() const {
    // The canvas object's own rectangle is the canvas.
    if (const Canvas* c = gameObject().GetComponent<Canvas>()) return c->rect();
    return RectIn(ParentRect());
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 position, Vec2 elementSize) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = elementSize;
}

Vec2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1.0f - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 value) {
    // Taking d off the size and moving the pivot by d * (1 - pivot) cancels out at the upper-right
    // corner, which stays put.
    const Vec2 d = value - offsetMin();
    sizeDelta = sizeDelta - d;
    anchoredPosition = {anchoredPosition.x + d.x * (1.0f - pivot.x),
                        anchoredPosition.y + d.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 value) {
    const Vec2 d = value - offsetMax();
    sizeDelta = sizeDelta + d;
    anchoredPosition = {anchoredPosition.x + d.x * pivot.x, anchoredPosition.y + d.y * pivot.y};
}

void RectTransform::SetStretch(Vec2 min, Vec2 max, float left, float bottom, float right,
                               float top) {
    anchorMin = min;
    anchorMax = max;
    pivot = {0.5f, 0.5f};
    // Margins of 30 left and 10 right give a size delta of -40 and a position of 10, which relies
    // on the pivot being reset to the centre.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

}  // namespace qb
