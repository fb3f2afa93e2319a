#include "platform/render/Tessellation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

Color WithAlphaScaled(Color c, float k) {
    c.a *= k;
    return c;
}

Color Transparent(Color c) {
    c.a = 0.0f;
    return c;
}

int AddVertex(Mesh& m, Vec2 p, Color c, Vec2 uv = {}) {
    m.vertices.push_back({p, c, uv});
    return static_cast<int>(m.vertices.size()) - 1;
}

void AddTriangle(Mesh& m, int a, int b, int c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// One point of the line after filtering: where it is and how it is drawn there.
struct LinePoint {
    Vec2 p;
    float core;    // half-width of the opaque core
    Color colour;  // alpha already faded for lines thinner than the rim
};

// A fan around lp.p from the unit direction `from` turning through `sweep` radians to
// `to`: a full disc for a lone point, half discs for caps, the outer wedge of a join. Its
// end spokes are exactly `from` and `to`, so they meet the segments' corners without a
// sliver between them.
void AddArc(Mesh& m, const LinePoint& lp, float feather, Vec2 from, float sweep, Vec2 to) {
    const int full = RoundSegments(lp.core + feather);
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0f * kPi) * full - 1e-3f)));
    const int centre = AddVertex(m, lp.p, lp.colour);
    for (int k = 0; k <= steps; ++k) {
        const float a = sweep * static_cast<float>(k) / static_cast<float>(steps);
        const Vec2 dir = k == 0 ? from : k == steps ? to : Rotate(from, a * kRad2Deg);
        AddVertex(m, lp.p + dir * lp.core, lp.colour);
        AddVertex(m, lp.p + dir * (lp.core + feather), Transparent(lp.colour));
        if (k == 0) continue;
        const int in1 = static_cast<int>(m.vertices.size()) - 2;
        const int out1 = in1 + 1;
        const int in0 = in1 - 2;
        const int out0 = in0 + 1;
        AddTriangle(m, centre, in0, in1);
        if (feather > 0.0f) {
            AddTriangle(m, in0, out0, in1);
            AddTriangle(m, in1, out0, out1);
        }
    }
}

Vec2 LeftOf(Vec2 d) {
    return {-d.y, d.x};
}

// A segment as two halves meeting on its centre line, so each end edge is made of two
// edges from the centre out, exactly the spokes of the cap or join wedge that meets it:
// no edge ends in the middle of another, where rasterisers leave hairline cracks.
void AddSegment(Mesh& m, const LinePoint& a, const LinePoint& b, float feather) {
    const Vec2 d = (b.p - a.p).Normalized();
    const Vec2 n{-d.y, d.x};
    const int ac = AddVertex(m, a.p, a.colour);
    const int bc = AddVertex(m, b.p, b.colour);
    for (const float side : {1.0f, -1.0f}) {
        const Vec2 s = n * side;
        const int ai = AddVertex(m, a.p + s * a.core, a.colour);
        const int bi = AddVertex(m, b.p + s * b.core, b.colour);
        AddTriangle(m, ac, ai, bi);
        AddTriangle(m, ac, bi, bc);
        if (feather <= 0.0f) continue;
        const int ao = AddVertex(m, a.p + s * (a.core + feather), Transparent(a.colour));
        const int bo = AddVertex(m, b.p + s * (b.core + feather), Transparent(b.colour));
        AddTriangle(m, ai, ao, bo);
        AddTriangle(m, ai, bo, bi);
    }
}

}  // namespace

int RoundSegments(float radiusPx) {
    constexpr int kMin = 6;
    constexpr int kMax = 64;
    if (!(radiusPx > 0.25f)) return kMin;
    const float step = std::acos(1.0f - 0.25f / radiusPx);
    const int n = static_cast<int>(std::ceil(kPi / step));
    return std::clamp(n, kMin, kMax);
}

void TessellateLine(std::span<const Vec2> points, const LineStyle& style, Mesh& out) {
    constexpr float kSame = 1e-4f;  // pixels: closer points are the same point
    std::vector<Vec2> kept;
    std::vector<float> along;
    kept.reserve(points.size());
    along.reserve(points.size());
    for (const Vec2 p : points) {
        if (!Finite(p)) continue;
        if (!kept.empty() && Vec2::Distance(p, kept.back()) < kSame) continue;
        along.push_back(kept.empty() ? 0.0f : along.back() + Vec2::Distance(p, kept.back()));
        kept.push_back(p);
    }
    if (kept.empty()) return;

    const float feather = std::isfinite(style.feather) ? std::max(style.feather, 0.0f) : 0.0f;
    const float total = along.back();
    auto width = [](float w) { return std::isfinite(w) ? std::max(w, 0.0f) : 0.0f; };
    std::vector<LinePoint> lps;
    lps.reserve(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        const float t = total > 0.0f ? along[i] / total : 0.0f;
        const float w = Lerp(width(style.startWidth), width(style.endWidth), t);
        const Color c = Color::Lerp(style.startColor, style.endColor, t);
        // The rim straddles the edge: half inside, half outside the nominal width.
        float core = std::max(w * 0.5f - feather * 0.5f, 0.0f);
        float fade = 1.0f;
        if (feather > 0.0f && w < feather) fade = w / feather;
        if (feather <= 0.0f) core = w * 0.5f;
        lps.push_back({kept[i], core, WithAlphaScaled(c, fade)});
    }

    if (lps.size() == 1) {
        AddArc(out, lps[0], feather, {1, 0}, 2.0f * kPi, {1, 0});
        return;
    }
    std::vector<Vec2> dirs;
    dirs.reserve(lps.size() - 1);
    for (size_t i = 0; i + 1 < lps.size(); ++i) {
        dirs.push_back((lps[i + 1].p - lps[i].p).Normalized());
        AddSegment(out, lps[i], lps[i + 1], feather);
    }
    // Caps: half discs turning from one side of the line round its end to the other.
    const Vec2 first = dirs.front();
    const Vec2 last = dirs.back();
    AddArc(out, lps.front(), feather, LeftOf(first), kPi, -LeftOf(first));
    AddArc(out, lps.back(), feather, -LeftOf(last), kPi, LeftOf(last));
    // Joins: the segments' quads overlap on the inside of a bend; a wedge fills the outside.
    for (size_t i = 1; i + 1 < lps.size(); ++i) {
        const Vec2 d0 = dirs[i - 1];
        const Vec2 d1 = dirs[i];
        const float turn = std::atan2(Vec2::Cross(d0, d1), Vec2::Dot(d0, d1));
        if (std::fabs(turn) < 1e-4f) continue;
        const float side = turn > 0.0f ? -1.0f : 1.0f;  // a left turn bulges on the right
        AddArc(out, lps[i], feather, LeftOf(d0) * side, turn, LeftOf(d1) * side);
    }
}

void TessellateRoundedRect(const PixelRect& rect, float radius, Color color, float feather,
                           Mesh& out) {
    if (!(rect.w > 0.0f) || !(rect.h > 0.0f)) return;
    feather = std::isfinite(feather) ? std::clamp(feather, 0.0f, std::min(rect.w, rect.h)) : 0;
    const float half = feather * 0.5f;
    const PixelRect core{rect.x + half, rect.y + half, rect.w - feather, rect.h - feather};
    const float r = std::clamp(std::isfinite(radius) ? radius - half : 0.0f, 0.0f,
                               std::min(core.w, core.h) * 0.5f);
    // Corner centres and their start angles, clockwise on screen (y down) from top-right.
    const Vec2 centres[4] = {{core.x + core.w - r, core.y + r},
                             {core.x + core.w - r, core.y + core.h - r},
                             {core.x + r, core.y + core.h - r},
                             {core.x + r, core.y + r}};
    const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const int perCorner = std::max(RoundSegments(r + feather) / 4, 1);

    const int centre = AddVertex(out, core.Center(), color);
    const int first = static_cast<int>(out.vertices.size());
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= perCorner; ++s) {
            const float a =
                starts[c] + 0.5f * kPi * static_cast<float>(s) / static_cast<float>(perCorner);
            const Vec2 dir{std::cos(a), std::sin(a)};
            AddVertex(out, centres[c] + dir * r, color);
            AddVertex(out, centres[c] + dir * (r + feather), Transparent(color));
        }
    }
    const int ringCount = (static_cast<int>(out.vertices.size()) - first) / 2;
    for (int i = 0; i < ringCount; ++i) {
        const int in0 = first + 2 * i;
        const int in1 = first + 2 * ((i + 1) % ringCount);
        AddTriangle(out, centre, in0, in1);
        if (feather > 0.0f) {
            AddTriangle(out, in0, in0 + 1, in1);
            AddTriangle(out, in1, in0 + 1, in1 + 1);
        }
    }
}

void TessellateRadialFill(const PixelRect& rect, float amount, float startDegrees, bool clockwise,
                          Color color, Mesh& out) {
    amount = std::isfinite(amount) ? Clamp01(amount) : 0.0f;
    if (amount <= 0.0f || !(rect.w > 0.0f) || !(rect.h > 0.0f)) return;
    if (!std::isfinite(startDegrees)) startDegrees = 0.0f;
    // Angles on the unit square [-1, 1]^2, screen orientation (y down): 0 points up and
    // positive turns clockwise.
    auto onSquare = [](float deg) {
        const float a = deg * kDeg2Rad;
        const Vec2 dir{std::sin(a), -std::cos(a)};
        const float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
        return dir / m;
    };
    auto toRect = [&](Vec2 q) {
        const Vec2 uv{(q.x + 1.0f) * 0.5f, (q.y + 1.0f) * 0.5f};
        return std::pair{Vec2{rect.x + uv.x * rect.w, rect.y + uv.y * rect.h}, uv};
    };
    const float sweep = amount * 360.0f * (clockwise ? 1.0f : -1.0f);
    const float endDegrees = startDegrees + sweep;

    // Boundary points: start, every corner (at 45 + 90k degrees) strictly inside the
    // sweep, end.
    std::vector<float> angles{startDegrees};
    const float lo = std::min(startDegrees, endDegrees);
    const float hi = std::max(startDegrees, endDegrees);
    std::vector<float> corners;
    for (float c = std::ceil((lo - 45.0f) / 90.0f) * 90.0f + 45.0f; c < hi; c += 90.0f) {
        if (c > lo) corners.push_back(c);
    }
    if (!clockwise) std::reverse(corners.begin(), corners.end());
    angles.insert(angles.end(), corners.begin(), corners.end());
    angles.push_back(endDegrees);

    const auto [cp, cuv] = toRect({0.0f, 0.0f});
    const int centre = AddVertex(out, cp, color, cuv);
    int prev = -1;
    for (const float a : angles) {
        const auto [p, uv] = toRect(onSquare(a));
        const int v = AddVertex(out, p, color, uv);
        if (prev >= 0) AddTriangle(out, centre, prev, v);
        prev = v;
    }
}

}  // namespace qb
