#include "platform/physics/PolygonDecomposer.h"

#include "drawing/LineGeometry.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using qb::PolygonDecomposer;
using qb::Vec2;
using Ring = std::vector<Vec2>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

double ShoelaceArea(const Ring& poly) {
    double a = 0.0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        a += double(poly[j].x) * poly[i].y - double(poly[i].x) * poly[j].y;
    }
    return 0.5 * a;
}

// Hands every piece to Box2D as the collider will (a failing assert aborts the test
// program), checks that Box2D kept every corner (nothing welded, nothing left off its
// hull) and returns the total area of the shapes Box2D built.
double AreaAsBox2DBuildsIt(const std::vector<Ring>& pieces) {
    double total = 0.0;
    for (const Ring& piece : pieces) {
        EXPECT_TRUE(PolygonDecomposer::IsValidBox2DPolygon(piece));
        std::vector<b2Vec2> v;
        for (const Vec2 p : piece)
            v.emplace_back(p.x, p.y);
        b2PolygonShape shape;
        shape.Set(v.data(), static_cast<int32>(v.size()));
        EXPECT_EQ(size_t(shape.m_count), piece.size());
        Ring built;
        for (int i = 0; i < shape.m_count; ++i) {
            built.push_back({shape.m_vertices[i].x, shape.m_vertices[i].y});
        }
        total += ShoelaceArea(built);
    }
    return total;
}

// Area of (nonzero fill of a) union (nonzero fill of b), on a grid independent of the
// decomposer's.
double UnionArea(const std::vector<Ring>& a, const std::vector<Ring>& b) {
    double extent = 1.0;
    for (const auto* set : {&a, &b}) {
        for (const Ring& ring : *set) {
            for (const Vec2 p : ring) {
                if (std::isfinite(p.x) && std::isfinite(p.y)) {
                    extent = std::max({extent, std::abs(double(p.x)), std::abs(double(p.y))});
                }
            }
        }
    }
    const double scale = 1e12 / extent;
    const auto toPaths = [&](const std::vector<Ring>& rings) {
        ClipperLib::Paths paths;
        for (const Ring& ring : rings) {
            ClipperLib::Path path;
            for (const Vec2 p : ring) {
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
                path.emplace_back(std::llround(p.x * scale), std::llround(p.y * scale));
            }
            paths.push_back(path);
        }
        return paths;
    };
    ClipperLib::Clipper clipper;
    clipper.AddPaths(toPaths(a), ClipperLib::ptSubject, true);
    clipper.AddPaths(toPaths(b), ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0.0;
    for (const auto& path : out)
        area += ClipperLib::Area(path);
    return area / (scale * scale);
}

bool InsideConvex(const Ring& piece, Vec2 p) {
    for (size_t i = 0; i < piece.size(); ++i) {
        const Vec2 a = piece[i];
        const Vec2 b = piece[(i + 1) % piece.size()];
        if (Vec2::Cross(b - a, p - a) < 0.0f) return false;
    }
    return true;
}

bool Covered(const std::vector<Ring>& pieces, Vec2 p) {
    for (const Ring& piece : pieces) {
        if (InsideConvex(piece, p)) return true;
    }
    return false;
}

// Outline of a stroke along `centre`: left side forward, right side backward.
Ring StrokeOutline(const Ring& centre, float halfStart, float halfEnd) {
    const int n = static_cast<int>(centre.size());
    Ring left, right;
    for (int i = 0; i < n; ++i) {
        const Vec2 d = centre[std::min(i + 1, n - 1)] - centre[std::max(i - 1, 0)];
        const Vec2 normal = Vec2{-d.y, d.x}.Normalized();
        const float half = halfStart + (halfEnd - halfStart) * float(i) / float(n - 1);
        left.push_back(centre[i] + normal * half);
        right.push_back(centre[i] - normal * half);
    }
    Ring ring(left);
    ring.insert(ring.end(), right.rbegin(), right.rend());
    return ring;
}

Ring Square(float x, float y, float side) {
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

Ring Pentagram(float radius) {
    Ring ring;
    for (int i = 0; i < 5; ++i) {
        const float a = 1.5707964f + float(i) * 2.5132742f;  // every second corner
        ring.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return ring;
}

// Figure of eight: the two lobes run in opposite directions around their centres.
Ring FigureEight() {
    Ring ring;
    for (int i = 0; i < 96; ++i) {
        const float t = float(i) * 6.2831853f / 96.0f;
        ring.push_back({std::cos(t), std::sin(t) * std::cos(t)});
    }
    return ring;
}

// A stroke that loops once: the nodal cubic (t^2 - 1, t^3 - t) crosses itself at the
// origin, and its loop encloses x in (-1, 0).
Ring LoopStroke() {
    Ring centre;
    for (int i = 0; i <= 120; ++i) {
        const float t = -1.5f + 3.0f * float(i) / 120.0f;
        centre.push_back({t * t - 1.0f, t * t * t - t});
    }
    return StrokeOutline(centre, 0.05f, 0.05f);
}

// A circle of 48 corners with a small figure of eight in one edge, bulging `bulge` out
// (inwards when negative). `nearLobe` and `farLobe` receive the centres of the lobe on the
// edge and the one beyond the crossing. Out, both lobes are filled; in, the near lobe
// winds once against the circle and is empty.
Ring TwistedCircle(float bulge, Vec2& nearLobe, Vec2& farLobe) {
    Ring ring;
    for (int i = 0; i < 48; ++i) {
        const float a = float(i) * 6.2831853f / 48.0f;
        const Vec2 p{std::cos(a), std::sin(a)};
        ring.push_back(p);
        if (i != 0) continue;
        const float b = 6.2831853f / 48.0f;
        const Vec2 q{std::cos(b), std::sin(b)};
        const Vec2 along = q - p;
        const Vec2 out = Vec2{along.y, -along.x}.Normalized() * bulge;
        const auto at = [&](float f, float h) { return p + along * f + out * h; };
        ring.insert(ring.end(), {at(0.2f, 0), at(0.8f, 1), at(0.2f, 1), at(0.8f, 0)});
        nearLobe = at(0.5f, 1.0f / 6.0f);
        farLobe = at(0.5f, 2.0f / 3.0f);
    }
    return ring;
}

// A small circle, open on the right, whose ends are joined by a path round three sides of
// a square, with a bow-tie on the top side. The path winds against the circle, so the
// circle is empty; the crossings lie on a short stretch that winds round the rest.
Ring BowTieRoundAHole() {
    Ring ring;
    for (int i = 0; i <= 100; ++i) {
        const float a = (20.0f + 3.2f * float(i)) * 0.017453292f;
        ring.push_back({0.2f * std::cos(a), 0.2f * std::sin(a)});
    }
    ring.insert(
        ring.end(),
        {{1, -1}, {-1, -1}, {-1, 1}, {-0.2f, 1}, {0.2f, 1.2f}, {-0.2f, 1.2f}, {0.2f, 1}, {1, 1}});
    return ring;
}

struct HandCase {
    std::string name;
    Ring ring;
    double area;  // under the nonzero rule
    std::vector<Vec2> filled;
    std::vector<Vec2> empty;
};

// Loops drawn in a row across, each crossing the last: a long ring wider than tall.
Ring RowOfLoops(Vec2& onLine) {
    Ring centre;
    for (int i = 0; i < 400; ++i) {
        const float t = 0.1f * static_cast<float>(i);
        centre.push_back(
            {-3.5f + 0.12f * t + 0.6f * std::cos(1.6f * t), 0.6f * std::sin(1.6f * t)});
    }
    onLine = centre[200];
    return StrokeOutline(centre, 0.075f, 0.075f);
}

std::vector<HandCase> HandCases() {
    Ring collinear;  // unit square with 25 points on every side
    for (int side = 0; side < 4; ++side) {
        const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 25; ++k) {
            collinear.push_back(Vec2::Lerp(corners[side], corners[(side + 1) % 4], k / 25.0f));
        }
    }
    Ring duplicated;
    for (const Vec2 p : Square(0, 0, 1))
        duplicated.insert(duplicated.end(), 3, p);
    Ring twice = Square(0, 0, 1);
    twice.insert(twice.end(), twice.begin(), twice.end());
    const Ring withSpike = {{0, 0}, {1, 0}, {1, 0.5f}, {2, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}};
    const Ring withBadPoints = {{0, 0}, {kNaN, 0},     {1, 0}, {1, kInf},
                                {1, 1}, {-kInf, kNaN}, {0, 1}};
    const Ring concaveL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    Ring clockwise = concaveL;
    std::reverse(clockwise.begin(), clockwise.end());
    Ring farAway = Square(1e5f, -1e5f, 10.0f);
    Vec2 outNear, outFar, inNear, inFar;
    const Ring twistedOut = TwistedCircle(0.15f, outNear, outFar);
    const Ring twistedIn = TwistedCircle(-0.15f, inNear, inFar);
    Vec2 onLoops;
    const Ring loops = RowOfLoops(onLoops);
    return {
        {"square", Square(0, 0, 1), 1.0, {{0.5f, 0.5f}}, {{1.5f, 0.5f}}},
        {"concave L", concaveL, 3.0, {{0.5f, 1.5f}, {1.5f, 0.5f}}, {{1.5f, 1.5f}}},
        {"clockwise L", clockwise, 3.0, {{0.5f, 1.5f}}, {{1.5f, 1.5f}}},
        {"bow-tie",
         {{0, 0}, {2, 2}, {2, 0}, {0, 2}},
         2.0,
         {{0.2f, 1}, {1.8f, 1}},
         {{1, 0.2f}, {1, 1.8f}}},
        {"figure eight",
         FigureEight(),
         4.0 / 3.0,
         {{0.5f, 0}, {-0.5f, 0}},
         {{0, 0.3f}, {0.5f, 0.6f}}},
        // Wound twice round its middle: nonzero keeps the pentagon in the centre.
        {"pentagram",
         Pentagram(1.0f),
         5.0 * 0.381966 * std::sin(0.6283185),
         {{0, 0}, {0, 0.8f}},
         {{0.5f, 0.9f}}},
        {"square wound twice", twice, 1.0, {{0.5f, 0.5f}}, {}},
        // The band crosses itself (winding 2, filled) but the loop inside has winding 0.
        {"loop stroke",
         LoopStroke(),
         -1.0,
         {{0, 0}, {-0.75f, -0.375f}, {0.5625f, 0.703125f}},
         {{-0.6f, 0}, {-0.3f, 0.1f}}},
        {"collinear runs", collinear, 1.0, {{0.5f, 0.5f}, {0.01f, 0.01f}}, {}},
        {"duplicate points", duplicated, 1.0, {{0.5f, 0.5f}}, {}},
        {"zero-width spike", withSpike, 1.0, {{0.5f, 0.5f}}, {{1.5f, 0.4f}}},
        {"NaN and inf dropped", withBadPoints, 1.0, {{0.5f, 0.5f}}, {}},
        {"far from the origin", farAway, 100.0, {{1e5f + 5, -1e5f + 5}}, {}},
        // Crossings on a short stretch of a long ring, beside the rest, inside it, and
        // winding round it.
        {"twist out of a circle", twistedOut, -1.0, {{0, 0}, outNear, outFar}, {}},
        {"twist into a circle", twistedIn, -1.0, {{0, 0}, inFar}, {inNear}},
        {"bow-tie on a notch into the ring",
         {{1, 0},
          {2, 0},
          {2, 2},
          {-1, 2},
          {-1, 0},
          {0, 0},
          {0.2f, 0.5f},
          {0.4f, 0.5f},
          {0.6f, 0.7f},
          {0.4f, 0.7f},
          {0.6f, 0.5f},
          {0.8f, 0.5f}},
         -1.0,
         {{0.5f, 1}, {1.5f, 0.2f}},
         {{0.5f, 0.2f}, {0.5f, 0.55f}}},
        {"a row of loops across", loops, -1.0, {onLoops}, {{0, 2}}},
        {"bow-tie on a loop round a hole",
         BowTieRoundAHole(),
         -1.0,
         {{-0.5f, 0}, {0, 0.6f}, {0, 1.05f}, {0, 1.15f}},
         {{0, 0}, {0.5f, 0}}},
    };
}

TEST(PolygonDecomposer, FillsWhatTheNonzeroRuleFills) {
    for (const HandCase& c : HandCases()) {
        SCOPED_TRACE(c.name);
        const qb::PolygonDecomposition d = PolygonDecomposer::Decompose(c.ring);
        const double reference = PolygonDecomposer::NonZeroArea(c.ring);
        const double expected = c.area > 0.0 ? c.area : reference;
        EXPECT_NEAR(reference, expected, 0.005 * expected);
        EXPECT_NEAR(AreaAsBox2DBuildsIt(d.pieces), expected, 0.005 * expected);
        EXPECT_NEAR(d.area, expected, 0.005 * expected);
        // Pieces neither overlap nor stray outside the ring's filled region.
        EXPECT_NEAR(PolygonDecomposer::NonZeroArea(d.pieces), d.area, 1e-4 * expected);
        EXPECT_NEAR(UnionArea({c.ring}, d.pieces), reference, 1e-4 * expected);
        for (const Vec2 p : c.filled)
            EXPECT_TRUE(Covered(d.pieces, p)) << p.x << ", " << p.y;
        for (const Vec2 p : c.empty)
            EXPECT_FALSE(Covered(d.pieces, p)) << p.x << ", " << p.y;
    }
}

TEST(PolygonDecomposer, MergesTrianglesIntoFewConvexPieces) {
    Ring circle;
    for (int i = 0; i < 64; ++i) {
        const float a = float(i) * 6.2831853f / 64.0f;
        circle.push_back({std::cos(a), std::sin(a)});
    }
    // 64 corners need at least ceil(62 / 6) = 11 pieces of 8; triangles alone would be 62.
    EXPECT_LE(PolygonDecomposer::Decompose(circle).pieces.size(), 16u);
    Ring collinear;
    for (int k = 0; k < 100; ++k)
        collinear.push_back({k / 100.0f, 0});
    collinear.insert(collinear.end(), {{1, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(PolygonDecomposer::Decompose(collinear).pieces.size(), 1u);
    // A straight stroke of 100 quads is one strip: pieces of up to 8 corners.
    Ring centre;
    for (int i = 0; i < 101; ++i)
        centre.push_back({i * 0.05f, 0});
    EXPECT_LE(PolygonDecomposer::Decompose(StrokeOutline(centre, 0.15f, 0.05f)).pieces.size(), 40u);
}

TEST(PolygonDecomposer, DegenerateRingsGiveNoPieces) {
    const std::vector<std::pair<std::string, Ring>> cases = {
        {"empty", {}},
        {"one point", {{1, 1}}},
        {"two points", {{0, 0}, {1, 1}}},
        {"all points equal", Ring(10, Vec2{3, 4})},
        {"back and forth on a line", {{0, 0}, {1, 1}, {2, 2}, {1, 1}, {0.5f, 0.5f}}},
        {"only NaN and inf", {{kNaN, 0}, {kInf, 1}, {0, -kInf}}},
        {"smaller than the weld distance", Square(0, 0, 0.001f)},
        {"a micron wide", {{0, 0}, {1, 0}, {1, 1e-6f}, {0, 1e-6f}}},
    };
    for (const auto& [name, ring] : cases) {
        const qb::PolygonDecomposition d = PolygonDecomposer::Decompose(ring);
        EXPECT_TRUE(d.pieces.empty()) << name;
        EXPECT_EQ(d.area, 0.0f) << name;
    }
}

TEST(PolygonDecomposer, ExtremeCoordinatesNeverYieldAPieceBox2DRejects) {
    const std::vector<Ring> rings = {
        Square(-1e30f, -1e30f, 2e30f),
        Square(1e18f, 1e18f, 1e18f),
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1e20f, 1e20f}},
        {{-3e38f, 0}, {3e38f, 0}, {0, 3e38f}},
    };
    for (const Ring& ring : rings)
        AreaAsBox2DBuildsIt(PolygonDecomposer::Decompose(ring).pieces);
}

TEST(PolygonDecomposer, SeveralRingsAddTheirWindings) {
    Ring clockwise = Square(1, 0, 2);
    std::reverse(clockwise.begin(), clockwise.end());
    // Opposite windings cancel where the squares overlap; equal windings simply unite.
    const qb::PolygonDecomposition cancel =
        PolygonDecomposer::Decompose({Square(0, 0, 2), clockwise});
    EXPECT_NEAR(cancel.area, 4.0f, 1e-3f);
    EXPECT_FALSE(Covered(cancel.pieces, {1.5f, 1}));
    EXPECT_TRUE(Covered(cancel.pieces, {0.5f, 1}));
    EXPECT_TRUE(Covered(cancel.pieces, {2.5f, 1}));
    const qb::PolygonDecomposition unite =
        PolygonDecomposer::Decompose({Square(0, 0, 2), Square(1, 0, 2)});
    EXPECT_NEAR(unite.area, 6.0f, 1e-3f);
    EXPECT_TRUE(Covered(unite.pieces, {1.5f, 1}));
}

Ring RegularPolygon(int corners) {
    Ring ring;
    for (int i = 0; i < corners; ++i) {
        const float a = float(i) * 6.2831853f / float(corners);
        ring.push_back({std::cos(a), std::sin(a)});
    }
    return ring;
}

void SetPolygon(const Ring& points) {
    std::vector<b2Vec2> v;
    for (const Vec2 p : points)
        v.emplace_back(p.x, p.y);
    b2PolygonShape shape;
    shape.Set(v.data(), static_cast<int32>(v.size()));
}

TEST(PolygonDecomposer, ValidityCheckMatchesWhatBox2DAccepts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const float slop = 0.005f;
    // What Box2D's Set does with the points: take them as they are, replace them by their
    // hull (which the check refuses, the shape would not be the one asked for), or abort.
    enum Box2D { kAsGiven, kHull, kAborts };
    const std::vector<std::tuple<std::string, Ring, Box2D>> cases = {
        {"unit square", Square(0, 0, 1), kAsGiven},
        {"regular octagon", RegularPolygon(8), kAsGiven},
        {"straight corner", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}}, kAsGiven},
        {"just apart enough", {{0, 0}, {1, 0}, {0, 0.51f * slop}}, kAsGiven},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, kHull},
        {"concave quad", {{0, 0}, {2, 0}, {0.5f, 0.5f}, {0, 2}}, kHull},
        {"bow-tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, kHull},
        {"two points", {{0, 0}, {1, 0}}, kAborts},
        {"nine corners", RegularPolygon(9), kAborts},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, kAborts},
        {"welds down to two points", {{0, 0}, {1, 0}, {0.4f * slop, 0.1f * slop}}, kAborts},
        {"area below FLT_EPSILON", {{0, 0}, {1, 0}, {0.5f, 1e-7f}}, kAborts},
    };
    for (const auto& [name, points, box2d] : cases) {
        EXPECT_EQ(PolygonDecomposer::IsValidBox2DPolygon(points), box2d == kAsGiven) << name;
        if (box2d == kAborts) {
            EXPECT_DEATH(SetPolygon(points), "") << name;
        } else {
            SetPolygon(points);
        }
    }
    EXPECT_FALSE(PolygonDecomposer::IsValidBox2DPolygon({{0, 0}, {1, 0}, {kNaN, 1}}));
}

// Rings like a finger draws at its worst: self-crossing scribbles, looping strokes, stars
// wound several times, near-collinear zigzags, with repeated and non-finite points.
Ring RandomRing(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const float scale = std::pow(10.0f, std::uniform_real_distribution<float>(-0.5f, 2.0f)(rng));
    Ring ring;
    switch (pick(0, 3)) {
        case 0:  // scribble
            for (int i = pick(3, 40); i > 0; --i)
                ring.push_back({unit(rng) * scale, unit(rng) * scale});
            break;
        case 1: {  // stroke outline of a wandering, often looping centre line
            Ring centre{{0, 0}};
            float heading = unit(rng) * 3.14f;
            const float turn = unit(rng) * 0.6f;
            for (int i = pick(2, 120); i > 0; --i) {
                heading += turn + 0.3f * unit(rng);
                centre.push_back(centre.back() +
                                 Vec2{std::cos(heading), std::sin(heading)} * 0.05f * scale);
            }
            ring =
                StrokeOutline(centre, 0.15f * scale * (0.2f + std::abs(unit(rng))), 0.05f * scale);
            break;
        }
        case 2: {  // star or polygon wound one to four times
            const int corners = pick(3, 30);
            const int turns = pick(1, 4);
            for (int i = 0; i < corners; ++i) {
                const float a = 6.2831853f * turns * float(i) / float(corners);
                const float r = scale * (0.3f + 0.7f * std::abs(unit(rng)));
                ring.push_back({r * std::cos(a), r * std::sin(a)});
            }
            break;
        }
        default:  // zigzag close to a line
            for (int i = pick(3, 30); i > 0; --i) {
                const float x = unit(rng) * scale;
                ring.push_back(
                    {x, 0.3f * x + unit(rng) * scale * std::pow(10.0f, -float(pick(1, 4)))});
            }
    }
    for (int k = pick(0, 3); k > 0 && !ring.empty(); --k) {
        const size_t at = size_t(pick(0, int(ring.size()) - 1));
        switch (pick(0, 2)) {
            case 0:
                ring.insert(ring.begin() + at, ring[at]);
                break;  // zero-length segment
            case 1:
                ring.insert(ring.begin() + at, Vec2{kNaN, kInf});
                break;
            default:  // a point on the segment: a collinear run
                ring.insert(ring.begin() + at + 1,
                            Vec2::Lerp(ring[at], ring[(at + 1) % ring.size()], 0.5f));
        }
    }
    return ring;
}

Ring Finite(const Ring& dirty) {
    Ring ring;
    for (const Vec2 p : dirty) {
        if (std::isfinite(p.x) && std::isfinite(p.y)) ring.push_back(p);
    }
    return ring;
}

// Pairs of segments that cross or touch, brute force: what bounds the union's vertex count.
int Crossings(const Ring& dirty) {
    const Ring ring = Finite(dirty);
    const size_t n = ring.size();
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const Vec2 a = ring[i], b = ring[(i + 1) % n], c = ring[j], d = ring[(j + 1) % n];
            const float d1 = Vec2::Cross(d - c, a - c), d2 = Vec2::Cross(d - c, b - c);
            const float d3 = Vec2::Cross(b - a, c - a), d4 = Vec2::Cross(b - a, d - a);
            if (d1 * d2 <= 0 && d3 * d4 <= 0) ++count;
        }
    }
    return count;
}

// Area of the ring's filled region after an opening by `radius` (shrunk, then grown back):
// what is left of it once every part narrower than twice the radius is taken away.
double OpenedArea(const Ring& dirty, double radius) {
    const Ring ring = Finite(dirty);
    if (ring.size() < 3) return 0.0;
    double extent = 1e-9;
    for (const Vec2 p : ring) {
        extent = std::max({extent, std::abs(double(p.x)), std::abs(double(p.y))});
    }
    const double scale = 1e9 / extent;
    ClipperLib::Path path;
    for (const Vec2 p : ring)
        path.emplace_back(std::llround(p.x * scale), std::llround(p.y * scale));
    ClipperLib::Paths region, shrunk, opened;
    ClipperLib::Clipper clipper;
    clipper.AddPath(path, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, region, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::ClipperOffset in(2.0, 0.02 * radius * scale), out(2.0, 0.02 * radius * scale);
    in.AddPaths(region, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    in.Execute(shrunk, -radius * scale);
    out.AddPaths(shrunk, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    out.Execute(opened, radius * scale);
    double area = 0.0;
    for (const auto& p : opened)
        area += ClipperLib::Area(p);
    return area / (scale * scale);
}

TEST(PolygonDecomposer, RandomDegenerateAndSelfCrossingRings) {
    std::mt19937 rng(20240611);
    int compared = 0;
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const Ring ring = RandomRing(rng);
        SCOPED_TRACE("ring " + std::to_string(iteration) + " of " + std::to_string(ring.size()));
        const qb::PolygonDecomposition d = PolygonDecomposer::Decompose(ring);
        const double built = AreaAsBox2DBuildsIt(d.pieces);
        const double reference = PolygonDecomposer::NonZeroArea(ring);
        // Rounding to the 10 um grid moves the outline by at most that much.
        const Ring finite = Finite(ring);
        double perimeter = 0.0;
        for (size_t i = 0; i < finite.size(); ++i) {
            perimeter += Vec2::Distance(finite[i], finite[(i + 1) % finite.size()]);
        }
        const double tolerance = 1e-4 * reference + 1e-5 * perimeter;
        EXPECT_NEAR(PolygonDecomposer::NonZeroArea(d.pieces), d.area, tolerance) << "overlap";
        EXPECT_NEAR(UnionArea({ring}, d.pieces), reference, tolerance) << "outside the ring";
        EXPECT_LE(d.pieces.size(), 2 * (Finite(ring).size() + 2 * size_t(Crossings(ring))));
        // Corners closer than Box2D's 2.5 mm weld distance are welded and slivers narrower
        // than that dropped, so area is only promised where there are none: no part thinner
        // than 5 mm. Corners welded where edges cross cost a small ring relatively more.
        if (reference > 0.05 && OpenedArea(ring, 0.0025) > 0.995 * reference) {
            ++compared;
            const double tolerance = (reference >= 0.2 ? 0.01 : 0.02) * reference;
            EXPECT_NEAR(d.area, reference, tolerance);
            EXPECT_NEAR(built, reference, tolerance);
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(compared, 1000);
}

// The outline of a stroke still being drawn, built as the drawing builds it: the newest
// point is repeated as the trailing entry, so its normal points straight up and, unless
// the stroke heads leftwards there, the two sides cross just before the tip.
TEST(PolygonDecomposer, OutlineOfAStrokeBeingDrawnFillsItsCrossedTip) {
    std::mt19937 rng(5150);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int iteration = 0; iteration < 300; ++iteration) {
        const int points = std::uniform_int_distribution<int>(3, 400)(rng);
        float heading = unit(rng) * 3.1415927f;
        const float turn = unit(rng) * 0.02f;
        Ring working{{0, 0}};
        for (int i = 1; i < points; ++i) {
            heading += turn + 0.1f * unit(rng);
            working.push_back(working.back() + Vec2{std::cos(heading), std::sin(heading)} * 0.1f);
        }
        working.push_back(working.back());
        const float widthStart = 0.2f + 0.1f * unit(rng), widthEnd = 0.2f + 0.1f * unit(rng);
        float angle = 0.0f;
        Ring ring;
        LineGeometry::BuildOutline(working, widthStart, widthEnd, false, angle, ring);
        SCOPED_TRACE("stroke " + std::to_string(iteration) + " of " + std::to_string(points));

        const qb::PolygonDecomposition d = PolygonDecomposer::Decompose(ring);
        const double reference = PolygonDecomposer::NonZeroArea(ring);
        double perimeter = 0.0;
        for (size_t i = 0; i < ring.size(); ++i)
            perimeter += Vec2::Distance(ring[i], ring[(i + 1) % ring.size()]);
        const double tolerance = 1e-4 * reference + 1e-5 * perimeter;
        EXPECT_NEAR(PolygonDecomposer::NonZeroArea(d.pieces), d.area, tolerance) << "overlap";
        EXPECT_NEAR(UnionArea({ring}, d.pieces), reference, tolerance) << "outside the ring";
        EXPECT_NEAR(AreaAsBox2DBuildsIt(d.pieces), reference, 0.005 * reference);
        if (HasFailure()) break;
    }
}

}  // namespace
