#include "drawing/LineGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kHalfPi = 1.5707964f;
// Below this product of squared lengths a direction counts as missing.
constexpr float kEpsilonNormalSqrt = 1e-15f;
}  // namespace

float LineGeometry::AngleOf3Points(qb::Vec2 p1, qb::Vec2 p2, qb::Vec2 p3) {
    const qb::Vec2 u = p2 - p1;
    const qb::Vec2 v = p3 - p1;
    const float d =
        static_cast<float>(std::sqrt(static_cast<double>(u.SqrLength() * v.SqrLength())));
    if (d < kEpsilonNormalSqrt) return 0.0f;
    const float c = std::clamp(qb::Vec2::Dot(u, v) / d, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(c))) * qb::kRad2Deg;
}

void LineGeometry::BuildOutline(const std::vector<qb::Vec2>& working, float widthStart,
                                float widthEnd, bool keepLastAngle, float& colliderAngle,
                                std::vector<qb::Vec2>& outline) {
    outline.clear();
    const size_t n = working.size();
    if (n < 2) return;
    const size_t last = n - 2;  // index of the last point that gets outline points
    // Filled by index rather than by inserting at the front, so a rebuild stays linear.
    outline.resize(2 * (last + 1));
    const float span = static_cast<float>(n - 2);
    for (size_t i = 0; i <= last; ++i) {
        const qb::Vec2 p = working[i];
        if (!(keepLastAngle && i == last)) {
            const qb::Vec2 next = working[i + 1];
            colliderAngle = std::atan2(p.y - next.y, p.x - next.x) + kHalfPi;
        }
        // A line of one outlined point has no span to taper over: it takes the start width.
        const float t = span > 0.0f ? qb::Clamp01(static_cast<float>(i) / span) : 0.0f;
        const float half = (widthStart + (widthEnd - widthStart) * t) * 0.5f;
        const qb::Vec2 offset = qb::Vec2{std::cos(colliderAngle), std::sin(colliderAngle)} * half;
        outline[last + 1 + i] = p + offset;
        outline[last - i] = p - offset;
    }
}

void LineGeometry::SplitOutline(const std::vector<qb::Vec2>& outline, size_t stretch,
                                std::vector<std::vector<qb::Vec2>>& rings) {
    const size_t outlined = outline.size() / 2;  // points on each side
    if (outlined < 2 || stretch == 0) {
        rings.assign(outline.empty() ? 0 : 1, outline);
        return;
    }
    const size_t last = outlined - 1;
    const size_t count = (last + stretch - 1) / stretch;
    rings.resize(count);
    for (size_t k = 0; k < count; ++k) {
        const size_t s = k * stretch;
        const size_t e = std::min(s + stretch, last);
        std::vector<qb::Vec2>& ring = rings[k];
        ring.clear();
        // The first side runs from the last outlined point back, the second one forward.
        ring.insert(ring.end(), outline.begin() + static_cast<long>(last - e),
                    outline.begin() + static_cast<long>(last - s + 1));
        ring.insert(ring.end(), outline.begin() + static_cast<long>(last + 1 + s),
                    outline.begin() + static_cast<long>(last + 2 + e));
    }
}

std::vector<qb::Vec2> LineGeometry::OptimizeLine(const std::vector<qb::Vec2>& listPoints,
                                                 float errorAllow) {
    if (listPoints.size() < 4) return listPoints;
    // A chain that never outgrows the input: filled by index, trimmed at the end.
    std::vector<qb::Vec2> kept(listPoints.size());
    size_t count = 0;
    kept[count++] = listPoints[0];
    kept[count++] = listPoints[1];
    for (size_t i = 2; i < listPoints.size(); ++i) {
        const qb::Vec2 p = listPoints[i];
        if (AngleOf3Points(p, kept[count - 1], kept[count - 2]) < errorAllow) --count;
        kept[count++] = p;
    }
    kept.resize(count);
    return kept;
}
