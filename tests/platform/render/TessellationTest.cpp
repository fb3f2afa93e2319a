/*
 * Judges meshes of lines, rounded rectangles and radial fills by measuring them, not by comparing
 * them with stored ones. Each test has a tessellator fill a Mesh, then reads its vertices and
 * indices for finite values, total area, reach from the centre line or coverage of sample points.
 * Area and coverage ignore alpha, so they include the transparent side of the soft rim.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/Tessellation.h"

namespace {

using qb::Color;
using qb::LineStyle;
using qb::Mesh;
using qb::Vec2;

// Also true for an empty mesh, so tests that need geometry check for it separately.
bool AllFinite(const Mesh& m) {
    for (const auto& v : m.vertices) {
        const float f[] = {v.position.x, v.position.y, v.color.r, v.color.g,
                           v.color.b,    v.color.a,    v.uv.x,    v.uv.y};
        for (float x : f) {
            if (!std::isfinite(x)) return false;
        }
    }
    return true;
}

bool IndicesInRange(const Mesh& m) {
    if (m.indices.size() % 3 != 0) return false;
    for (int i : m.indices) {
        if (i < 0 || i >= static_cast<int>(m.vertices.size())) return false;
    }
    return true;
}

// Takes each triangle's size without its sign, so winding does not cancel area out, but
// overlapping triangles count twice. It equals the covered area only for a mesh without overlaps.
float TriangleArea(const Mesh& m) {
    float area = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec2 a = m.vertices[m.indices[i]].position;
        const Vec2 b = m.vertices[m.indices[i + 1]].position;
        const Vec2 c = m.vertices[m.indices[i + 2]].position;
        area += std::abs(Vec2::Cross(b - a, c - a)) * 0.5f;
    }
    return area;
}

// Half-width of the opaque core of a horizontal line where it crosses x.
float CoreHalfWidthAt(const Mesh& m, float x) {
    float best = 0;
    for (const auto& v : m.vertices) {
        // Alpha above 0 leaves out the outer rim. Only vertices at x itself are looked at, not
        // edges passing over it; with none there the result stays 0.
        if (v.color.a > 0 && std::abs(v.position.x - x) < 1e-3f) {
            best = std::max(best, std::abs(v.position.y));
        }
    }
    return best;
}

TEST(TessellateLine, DegenerateInputsGiveFiniteMeshesWithValidIndices) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        float w0, w1;
        size_t minVertices;  // 0: expect an empty mesh
    };
    // Bad points are dropped and bad widths still give a mesh: the row mixing NaN and infinite
    // points keeps two good ones, while the row with only NaN has none left and must come out
    // empty.
    const Case cases[] = {
        {"empty", {}, 4, 4, 0},
        {"single point", {{10, 10}}, 4, 4, 1},
        {"all the same point", {{5, 5}, {5, 5}, {5, 5}}, 4, 4, 1},
        {"zero-length segment inside", {{0, 0}, {10, 0}, {10, 0}, {20, 5}}, 4, 2, 1},
        {"zero widths", {{0, 0}, {10, 0}}, 0, 0, 1},
        {"NaN and infinite points skipped", {{0, 0}, {nan, 1}, {inf, 0}, {10, 0}}, 3, 3, 1},
        {"only NaN", {{nan, nan}}, 3, 3, 0},
        {"NaN widths", {{0, 0}, {10, 0}}, nan, inf, 1},
        {"negative widths", {{0, 0}, {10, 0}}, -5, -1, 1},
        {"back on itself", {{0, 0}, {10, 0}, {0, 0}}, 6, 6, 1},
    };
    for (const Case& c : cases) {
        Mesh m;
        TessellateLine(c.points, {c.w0, c.w1, Color::Black(), Color::White(), 1.0f}, m);
        EXPECT_TRUE(AllFinite(m)) << c.name;
        EXPECT_TRUE(IndicesInRange(m)) << c.name;
        if (c.minVertices == 0) {
            EXPECT_TRUE(m.vertices.empty()) << c.name;
        } else {
            EXPECT_GE(m.vertices.size(), c.minVertices) << c.name;
        }
    }
}

TEST(TessellateLine, RepeatedPointsAddNothing) {
    const LineStyle style{6, 2, Color::Black(), Color::White(), 1.0f};
    Mesh clean, repeated;
    const std::vector<Vec2> a{{0, 0}, {30, 0}, {30, 40}};
    // Repeats at the start and in the middle. A counted repeat would add vertices or, as the width
    // tapers from 6 to 2, could move them.
    const std::vector<Vec2> b{{0, 0}, {0, 0}, {30, 0}, {30, 0}, {30, 0}, {30, 40}};
    TessellateLine(a, style, clean);
    TessellateLine(b, style, repeated);
    ASSERT_EQ(clean.vertices.size(), repeated.vertices.size());
    for (size_t i = 0; i < clean.vertices.size(); ++i) {
        EXPECT_EQ(clean.vertices[i].position, repeated.vertices[i].position);
    }
}

TEST(TessellateLine, TapersAndBlendsByDistanceAlongTheLine) {
    // Unevenly spaced points: the middle point is 90% of the way along, so its width and
    // colour are 90% of the way from start to end.
    const std::vector<Vec2> pts{{0, 0}, {90, 0}, {100, 0}};
    const LineStyle style{20, 10, Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, 1.0f};
    Mesh m;
    TessellateLine(pts, style, m);
    // The opaque core reaches half the width minus half the rim.
    EXPECT_NEAR(CoreHalfWidthAt(m, 0), 20 / 2.0f - 0.5f, 1e-3f);
    // By distance the width here is 20 - 10 * 0.9 = 11 and the core 5; by point index it would be
    // 15 and 7.
    EXPECT_NEAR(CoreHalfWidthAt(m, 90), 11 / 2.0f - 0.5f, 1e-3f);
    EXPECT_NEAR(CoreHalfWidthAt(m, 100), 10 / 2.0f - 0.5f, 1e-3f);
    // The rim fades to transparent one pixel beyond the core.
    float outer = 0;
    for (const auto& v : m.vertices) {
        outer = std::max(outer, std::abs(v.position.y));
        if (v.color.a > 0) {
            EXPECT_LE(std::abs(v.position.y), 20 / 2.0f - 0.5f + 1e-3f);
        }
    }
    EXPECT_NEAR(outer, 20 / 2.0f + 0.5f, 1e-3f);
    for (const auto& v : m.vertices) {
        if (v.position == pts[1] && v.color.a > 0) {
            EXPECT_NEAR(v.color.r, 0.1f, 1e-4f);
            EXPECT_NEAR(v.color.b, 0.9f, 1e-4f);
        }
    }
}

// Measures to the nearest segment. Needs at least one point and no two equal neighbours, since a
// zero-length segment would divide 0 by 0.
float DistanceToPolyline(const std::vector<Vec2>& pts, Vec2 p) {
    float best = Vec2::Distance(pts.front(), p);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 ab = pts[i + 1] - pts[i];
        // Clamping t rounds the ends: for the segment {0, 0} to {10, 0} and p = {13, 4}, t = 1.3
        // becomes 1 and the distance is 5.
        const float t = std::clamp(Vec2::Dot(p - pts[i], ab) / ab.SqrLength(), 0.0f, 1.0f);
        best = std::min(best, Vec2::Distance(pts[i] + ab * t, p));
    }
    return best;
}

// Inside some triangle, counting a thousandth of a pixel around each as inside (points
// exactly on an edge shared by two triangles must not fall between them by rounding).
bool Covered(const Mesh& m, Vec2 p) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 a = m.vertices[m.indices[i]].position;
        Vec2 b = m.vertices[m.indices[i + 1]].position;
        Vec2 c = m.vertices[m.indices[i + 2]].position;
        // Gives the triangles one winding, so that inside means all three side values are at least
        // 0.
        if (Vec2::Cross(b - a, c - a) < 0) std::swap(b, c);
        // A flat triangle has to be skipped: its side values are near 0 all along its line, and
        // points far beyond it would pass.
        if (Vec2::Cross(b - a, c - a) < 1e-6f) continue;  // degenerate
        // Dividing by the edge length turns the cross product into a signed distance in pixels,
        // which makes the 1e-3 tolerance mean the same for long and short edges.
        auto side = [&](Vec2 u, Vec2 v) {
            return Vec2::Cross(v - u, p - u) / std::max(Vec2::Distance(u, v), 1e-6f);
        };
        if (side(a, b) >= -1e-3f && side(b, c) >= -1e-3f && side(c, a) >= -1e-3f) return true;
    }
    return false;
}

TEST(TessellateLine, CoversTheStrokeWithoutGapsAtBendsAndNothingBeyondIt) {
    // Every point well inside the stroke is covered, however sharply the line bends, and
    // nothing lies beyond the stroke plus its rim.
    const float width = 12.0f;
    struct Case {
        const char* name;
        std::vector<Vec2> points;
    };
    const Case cases[] = {
        {"straight", {{0, 0}, {40, 0}}},
        {"right angle", {{0, 0}, {30, 0}, {30, 30}}},
        {"hairpin", {{0, 0}, {40, 0}, {0, 6}}},
        {"zigzag", {{0, 0}, {10, 20}, {20, 0}, {30, 20}, {40, 0}}},
        {"turning back", {{0, 0}, {30, 0}, {10, 0}}},
        {"gentle curve", {{0, 0}, {10, 1}, {20, 3}, {30, 6}, {40, 10}}},
    };
    for (const Case& c : cases) {
        Mesh m;
        TessellateLine(c.points, {width, width, Color::Black(), Color::Black(), 1.0f}, m);
        int inside = 0;
        for (float y = -20; y <= 50; y += 0.5f) {
            for (float x = -20; x <= 60; x += 0.5f) {
                const float d = DistanceToPolyline(c.points, {x, y});
                // With width 12, points closer than 5.4 must be covered and points beyond 6.55
                // must not; the rim ends at 6.5. The band between is left unchecked.
                if (d < width / 2 - 0.6f) {
                    ++inside;
                    ASSERT_TRUE(Covered(m, {x, y})) << c.name << " gap at " << x << "," << y;
                } else if (d > width / 2 + 0.55f) {
                    ASSERT_FALSE(Covered(m, {x, y})) << c.name << " spill at " << x << "," << y;
                }
            }
        }
        // Shows that the grid really sampled the stroke.
        EXPECT_GT(inside, 100) << c.name;
    }
}

TEST(TessellateLine, ASinglePointIsARoundDotAndThinLinesFadeInsteadOfThickening) {
    Mesh dot;
    TessellateLine(std::vector<Vec2>{{50, 50}}, {12, 12, Color::Black(), Color::Black(), 1.0f},
                   dot);
    // A disc reaching half the width plus half the rim, its chords within a quarter pixel.
    const float reach = 6.0f + 0.5f;
    for (const auto& v : dot.vertices) {
        EXPECT_LE(Vec2::Distance(v.position, {50, 50}), reach + 1e-4f);
    }
    // A disc of radius 6.25 has an area of about 122.7; the full 6.5 would give 132.7.
    EXPECT_GE(TriangleArea(dot), 3.14159f * (reach - 0.25f) * (reach - 0.25f));

    Mesh thin;
    TessellateLine(std::vector<Vec2>{{0, 0}, {10, 0}},
                   {0.5f, 0.5f, Color::Black(), Color::Black(), 1.0f}, thin);
    // A line thinner than a pixel loses alpha instead of width: at 0.5 wide, alpha is at most 0.5
    // and the mesh reaches 1 px, half a pixel of line plus half of rim.
    for (const auto& v : thin.vertices) {
        EXPECT_LE(v.color.a, 0.5f + 1e-5f);
        EXPECT_LE(std::abs(v.position.y), 1.0f + 1e-4f);
    }
}

TEST(TessellateRoundedRect, StaysInsideItsRectangleAndClampsTheRadius) {
    const qb::PixelRect r{10, 20, 100, 40};
    for (float radius : {0.0f, 8.0f, 1000.0f, std::nanf("")}) {
        Mesh m;
        TessellateRoundedRect(r, radius, Color::White(), 1.0f, m);
        ASSERT_TRUE(AllFinite(m)) << radius;
        ASSERT_TRUE(IndicesInRange(m)) << radius;
        // The soft rim straddles the edge: half a pixel in, half out.
        for (const auto& v : m.vertices) {
            EXPECT_GE(v.position.x, r.x - 0.5f - 1e-3f);
            EXPECT_LE(v.position.x, r.x + r.w + 0.5f + 1e-3f);
            EXPECT_GE(v.position.y, r.y - 0.5f - 1e-3f);
            EXPECT_LE(v.position.y, r.y + r.h + 0.5f + 1e-3f);
        }
        // A sharp rectangle covers nearly all of it, a pill (radius clamped to 20) less.
        const float area = TriangleArea(m);
        if (radius == 0.0f) {
            EXPECT_NEAR(area, r.w * r.h, r.w + r.h);
        }
        if (radius == 1000.0f) {
            // The radius stops at half the short side, 20, leaving a 60 by 40 middle and one whole
            // circle: 2400 + 1257 = 3657.
            EXPECT_NEAR(area, 60 * 40 + 3.14159f * 400, 200);
        }
    }
}

TEST(TessellateRadialFill, CoversTheFilledShareAndClampsTheAmount) {
    const qb::PixelRect rect{0, 0, 200, 100};
    struct Case {
        float amount;
        // Part of the rectangle's area expected to be filled. Angle and area agree at eighths but
        // not in between: in a square, a ray at 22.5 degrees cuts off tan(22.5) / 8, about 0.052,
        // not 0.0625.
        float share;
    };
    // Each eighth of a turn sweeps one eighth of the (stretched) square exactly.
    const Case cases[] = {{0.125f, 0.125f}, {0.25f, 0.25f}, {0.5f, 0.5f},
                          {0.875f, 0.875f}, {1.0f, 1.0f},   {1.7f, 1.0f},
                          {0.0f, 0.0f},     {-0.5f, 0.0f},  {std::nanf(""), 0.0f}};
    for (bool clockwise : {true, false}) {
        for (const Case& c : cases) {
            Mesh m;
            qb::TessellateRadialFill(rect, c.amount, 0.0f, clockwise, Color::White(), m);
            EXPECT_TRUE(AllFinite(m));
            EXPECT_NEAR(TriangleArea(m), c.share * rect.w * rect.h, 1.0f)
                << c.amount << (clockwise ? " cw" : " ccw");
        }
    }
    // A quarter clockwise from twelve o'clock is the top-right quarter, uv included.
    Mesh q;
    qb::TessellateRadialFill(rect, 0.25f, 0.0f, true, Color::White(), q);
    // uv spans the whole rect rather than the filled part, so a picture stays in place as the fill
    // grows. y runs downwards, so the top half is y up to 50.
    for (const auto& v : q.vertices) {
        EXPECT_GE(v.position.x, 100 - 1e-3f);
        EXPECT_LE(v.position.y, 50 + 1e-3f);
        EXPECT_NEAR(v.uv.x, v.position.x / 200, 1e-5f);
        EXPECT_NEAR(v.uv.y, v.position.y / 100, 1e-5f);
    }
}

}  // namespace
