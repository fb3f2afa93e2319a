/*
 * Turns a polyline into evenly spaced points and puts a small object with one or two round marks
 * on each.
 */
#include "level/HintGhost.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/LineRenderer.h"

// Walks the segments and carries the leftover distance from one to the next. For (0,0) to (1,0)
// with spacing 0.3 the walk gives 0, 0.3, 0.6 and 0.9; the last is 0.1 from the end, under half a
// spacing, so it gives way to 1.0. A spacing of zero or less yields the first point alone.
std::vector<qb::Vec2> HintGhost::DotsAlong(const std::vector<qb::Vec2>& points, float spacing) {
    std::vector<qb::Vec2> dots;
    if (points.empty()) return dots;
    dots.push_back(points.front());
    if (spacing <= 0.0f) return dots;
    float carried = 0.0f;  // distance walked since the last dot
    for (size_t i = 1; i < points.size(); ++i) {
        const qb::Vec2 a = points[i - 1];
        const qb::Vec2 b = points[i];
        const float length = qb::Vec2::Distance(a, b);
        // With 0.1 carried and spacing 0.3, the next dot is 0.2 into this segment. A repeated
        // point has length 0, so the loop is skipped and nothing is divided by zero.
        float at = spacing - carried;
        while (at <= length) {
            dots.push_back(a + (b - a) * (at / length));
            at += spacing;
        }
        carried = length - (at - spacing);
    }
    // The end of the line always shows; a dot just before it would crowd it.
    if (carried < spacing * 0.5f && dots.size() > 1) dots.pop_back();
    dots.push_back(points.back());
    return dots;
}

namespace {

void AddDisc(qb::GameObject& dot, float width, qb::Color color, int order) {
    auto* disc = dot.AddComponent<qb::LineRenderer>();
    disc->useWorldSpace = false;
    disc->startWidth = disc->endWidth = width;
    disc->startColor = disc->endColor = color;
    disc->sortingOrder = order;
    disc->SetPositions({qb::Vec3(0.0f, 0.0f, 0.0f)});
}

}  // namespace

void HintGhost::Build(std::vector<qb::Vec2> points, const HintGhostLook& look) {
    points_ = std::move(points);
    dots_ = DotsAlong(points_, look.dotSpacing);
    qb::Runtime& rt = runtime();
    for (qb::Vec2 at : dots_) {
        qb::GameObject* dot = rt.CreateObject("HintDot", &transform());
        dot->transform().SetLocalPosition(qb::Vec3(at.x, at.y, 0.0f));
        // A rim no wider than the dot would not show around it, so it is left out.
        if (look.rimWidth > look.dotWidth)
            AddDisc(*dot, look.rimWidth, look.rimColor, look.sortingOrder);
        AddDisc(*dot, look.dotWidth, look.color, look.sortingOrder);
    }
}
