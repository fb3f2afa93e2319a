#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawing/LineGeometry.h"
#include "platform/physics/PolygonDecomposer.h"

namespace {

using qb::Vec2;
using Points = std::vector<Vec2>;

void ExpectPoints(const Points& actual, const Points& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5) << what << " point " << i;
    }
}

TEST(LineGeometryTest, AngleOf3PointsMeasuresAtTheFirstPointInDegrees) {
    const struct {
        Vec2 p1, p2, p3;
        float degrees;
    } cases[] = {
        {{1, 1}, {1, 1}, {4, 5}, 0.0f},    // no direction to p2
        {{1, 1}, {4, 5}, {1, 1}, 0.0f},    // no direction to p3
        {{1, 0}, {0, 0}, {2, 0}, 180.0f},  // straight continuation through p1
        {{0, 0}, {1, 0}, {2, 0}, 0.0f},    // both on the same ray
        {{0, 0}, {1, 0}, {0, 3}, 90.0f},
        {{0, 0}, {1, 0}, {-1, 1}, 135.0f},
        {{3, 1}, {2, 0}, {0, 0}, 26.565052f},
        {{0, 0}, {1e-9f, 0}, {1, 0}, 0.0f},  // below the length threshold
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(LineGeometry::AngleOf3Points(c.p1, c.p2, c.p3), c.degrees, 1e-4)
            << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y << " " << c.p3.x << ","
            << c.p3.y;
    }
}

TEST(LineGeometryTest, OutlineTapersAndTheVariantsDifferOnlyAtTheNewestPoint) {
    float angle = 0.0f;
    Points outline;
    // Finished line: the trailing entry is where the pointer was at the finish, and the last
    // centre point keeps the normal of the segment before it.
    LineGeometry::BuildOutline({{0, 0}, {1, 0}, {2, 0}, {2.1f, 0}}, 0.2f, 0.4f, true, angle,
                               outline);
    ExpectPoints(outline, {{2, 0.2f}, {1, 0.15f}, {0, 0.1f}, {0, -0.1f}, {1, -0.15f}, {2, -0.2f}},
                 "final");
    EXPECT_NEAR(angle, 3.0f * 1.5707964f, 1e-5) << "normal of the last measured segment";

    // While drawing the newest point is repeated as the trailing entry: a zero-length
    // segment whose normal points up, so its two outline points change sides.
    LineGeometry::BuildOutline({{0, 0}, {1, 0}, {2, 0}, {2, 0}}, 0.2f, 0.4f, false, angle, outline);
    ExpectPoints(outline, {{2, -0.2f}, {1, 0.15f}, {0, 0.1f}, {0, -0.1f}, {1, -0.15f}, {2, 0.2f}},
                 "drawing");
    EXPECT_NEAR(angle, 1.5707964f, 1e-6);

    // The right side is to the right of the direction of travel: drawn upwards it is +x.
    LineGeometry::BuildOutline({{0, 0}, {0, 1}, {0, 2}}, 0.2f, 0.2f, true, angle, outline);
    ExpectPoints(outline, {{-0.1f, 1}, {-0.1f, 0}, {0.1f, 0}, {0.1f, 1}}, "upwards");
}

TEST(LineGeometryTest, OutlineOfTooShortCentreLinesStaysFinite) {
    float angle = 0.25f;
    Points outline{{9, 9}};
    LineGeometry::BuildOutline({{3, 4}}, 0.2f, 0.4f, true, angle, outline);
    EXPECT_TRUE(outline.empty()) << "a lone trailing entry gets no outline";

    // One outlined point and the finish point: no span to taper over, so the start width;
    // the angle is the one kept from before.
    LineGeometry::BuildOutline({{1, 1}, {5, 5}}, 0.2f, 0.4f, true, angle, outline);
    ExpectPoints(outline,
                 {Vec2{1, 1} - Vec2{std::cos(0.25f), std::sin(0.25f)} * 0.1f,
                  Vec2{1, 1} + Vec2{std::cos(0.25f), std::sin(0.25f)} * 0.1f},
                 "single point");
    EXPECT_FLOAT_EQ(angle, 0.25f);
}

TEST(LineGeometryTest, OptimizeLineDropsNearlyCollinearAndFoldedBackPoints) {
    const struct {
        const char* what;
        Points in;
        float tolerance;
        Points out;
    } cases[] = {
        {"three points stay as they are", {{0, 0}, {1, 0}, {2, 0}}, 2, {{0, 0}, {1, 0}, {2, 0}}},
        {"collinear middle point dropped, bend kept",
         {{0, 0}, {1, 0}, {2, 0}, {3, 1}},
         2,
         {{0, 0}, {2, 0}, {3, 1}}},
        {"all collinear: only the ends remain",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         2,
         {{0, 0}, {3, 0}}},
        {"a point folding back onto the ray is dropped",
         {{0, 0}, {2, 0}, {1, 0}, {3, 0}},
         2,
         {{0, 0}, {2, 0}, {3, 0}}},
        {"a bend below the tolerance is dropped",
         {{0, 0}, {1, 0}, {2, 0.01f}, {2, 2}},
         2,
         {{0, 0}, {2, 0.01f}, {2, 2}}},
        {"a bend above the tolerance stays",
         {{0, 0}, {1, 0}, {2, 0.1f}, {2, 2}},
         2,
         {{0, 0}, {1, 0}, {2, 0.1f}, {2, 2}}},
        {"zero tolerance keeps everything",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         0,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    };
    for (const auto& c : cases)
        ExpectPoints(LineGeometry::OptimizeLine(c.in, c.tolerance), c.out, c.what);
}

// The drawing outline cut into stretches: together they cover what the whole outline
// covers, and a point added at the end leaves every stretch but the last two as it was, so
// their pieces can be kept.
TEST(LineGeometryTest, OutlineStretchesCoverTheOutlineAndKeepStillWhileItGrows) {
    auto outlineOf = [](int points) {
        Points working;
        for (int i = 0; i < points; ++i) {
            const float t = 0.1f * static_cast<float>(i);
            working.push_back({-3.0f + t, 2.0f + 0.8f * std::sin(0.9f * t)});
        }
        working.push_back(working.back());  // the trailing entry, as while drawing
        Points outline;
        float angle = 0.0f;
        LineGeometry::BuildOutline(working, 0.15f, 0.15f, false, angle, outline);
        return outline;
    };
    const Points outline = outlineOf(40);
    std::vector<Points> rings;
    LineGeometry::SplitOutline(outline, 16, rings);
    ASSERT_EQ(rings.size(), 3u);  // outlined points 0-16, 16-32, 32-39
    EXPECT_EQ(rings[0].size(), 34u);
    EXPECT_EQ(rings[2].size(), 16u);
    float area = 0.0f;
    for (const Points& ring : rings)
        area += qb::PolygonDecomposer::NonZeroArea(ring);
    EXPECT_NEAR(area, qb::PolygonDecomposer::NonZeroArea(outline), 1e-4f);

    std::vector<Points> grown;
    LineGeometry::SplitOutline(outlineOf(41), 16, grown);
    ASSERT_EQ(grown.size(), 3u);
    EXPECT_EQ(grown[0], rings[0]);
    EXPECT_EQ(grown[1], rings[1]);
    EXPECT_NE(grown[2], rings[2]);

    LineGeometry::SplitOutline(outlineOf(1), 16, rings);  // one outlined point: one ring
    EXPECT_EQ(rings.size(), 1u);
}

}  // namespace
