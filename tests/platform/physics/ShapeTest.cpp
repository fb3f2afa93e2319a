/*
 * Builds polygon and edge colliders from awkward outlines in a small physics scene and checks
 * which areas they fill, how many pieces they are split into and how their bodies move. Outlines
 * are given in the object's own space, while overlap points and bounds are asked for in world
 * space. Several tests also read the world's running counts of created and destroyed fixtures, so
 * that a rebuild which remakes unchanged pieces shows up. Where a body has to fall or slide, the
 * scene is stepped before the result is read.
 */
#include <cmath>
#include <limits>

#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"

using namespace qb;

namespace {

constexpr float kPi = 3.14159265f;

std::vector<Vec2> FigureEight(int n = 64) {
    std::vector<Vec2> ring;
    for (int i = 0; i < n; ++i) {
        // The curve passes through the origin at t = 0 and t = pi, so with 64 points entries 0 and
        // 32 meet there. The right lobe runs clockwise and the left one counter-clockwise, giving
        // them opposite windings that must both count as filled.
        const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        ring.push_back({2 * std::sin(t), std::sin(2 * t)});
    }
    return ring;
}

// The outline of a stroke of the given width drawn once around a circle and a bit beyond,
// so that its start and end overlap: the ring crosses itself and winds 0 around the centre.
std::vector<Vec2> LoopStroke(float radius, float width, int n = 120) {
    std::vector<Vec2> left, right;
    for (int i = 0; i <= n; ++i) {
        // Angles run from -30 to 390 degrees, so the first and last 60 degrees of the stroke cover
        // the same arc around angle 0.
        const float a =
            (-30.0f + 420.0f * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180;
        const Vec2 dir{std::cos(a), std::sin(a)};
        left.push_back(dir * (radius - width / 2));
        right.push_back(dir * (radius + width / 2));
    }
    // One side forward and the other side backward make a single closed outline; appending both in
    // the same direction would cut across the stroke.
    std::vector<Vec2> ring = left;
    ring.insert(ring.end(), right.rbegin(), right.rend());
    return ring;
}

class ShapeTest : public qbtest::PhysicsScene {
  protected:
    PolygonCollider2D* Polygon(const std::string& name, Vec2 pos, std::vector<Vec2> ring,
                               bool dynamic) {
        auto* go = rt.CreateObject(name);
        go->transform().SetPosition(pos);
        if (dynamic) go->AddComponent<Rigidbody2D>();
        auto* poly = go->AddComponent<PolygonCollider2D>();
        poly->SetPoints(std::move(ring));
        return poly;
    }
};

TEST_F(ShapeTest, FigureEightFillsBothLobesAndFallsOntoTheGround) {
    Ground();
    auto* poly = Polygon("Eight", {0, 3}, FigureEight(), true);
    // A Box2D polygon is convex and by default has at most eight vertices, so two round lobes need
    // more than one piece each.
    EXPECT_GT(poly->shapeCount(), 2);
    EXPECT_TRUE(poly->OverlapPoint({1.2f, 3}));
    EXPECT_TRUE(poly->OverlapPoint({-1.2f, 3}));
    // In the shape's own space this is (0, 0.6): inside the bounding box but in the notch above
    // the crossing, which a convex hull would wrongly fill.
    EXPECT_FALSE(poly->OverlapPoint({0, 3.6f}));
    const Bounds2D b = poly->bounds();
    EXPECT_NEAR(b.size.x, 4.0f, 0.05f);
    EXPECT_NEAR(b.size.y, 2.0f, 0.1f);
    // The lowest point starts at 3 - 1 = 2, so the shape has two units to fall before it rests.
    Step(150);
    EXPECT_NEAR(poly->bounds().min().y, 0.0f, 0.05f) << "rests on the ground";
}

TEST_F(ShapeTest, LoopedStrokeKeepsItsInsideEmpty) {
    auto* poly = Polygon("Loop", {0, 0}, LoopStroke(1.0f, 0.2f), false);
    EXPECT_GT(poly->shapeCount(), 8);
    EXPECT_FALSE(poly->OverlapPoint({0, 0}));
    // This point is about 0.58 from the centre, well inside the inner radius of 1 - 0.2 / 2 = 0.9.
    EXPECT_FALSE(poly->OverlapPoint({0.5f, 0.3f}));
    EXPECT_TRUE(poly->OverlapPoint({0, 1}));
    // Both ends of the stroke cover angle 0, so the winding there is two; an even-odd fill would
    // leave a hole.
    EXPECT_TRUE(poly->OverlapPoint({1, 0})) << "where the ends overlap";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

// Rings that must not crash Box2D; degenerate ones simply have no shape.
struct RingCase {
    const char* name;
    std::vector<Vec2> ring;
    bool hasShape;
};

class DegenerateRingTest : public ShapeTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(DegenerateRingTest, BuildsWithoutAssertingAndSimulates) {
    Ground();
    auto* poly = Polygon("Odd", {0, 2}, GetParam().ring, true);
    // Only the presence of a shape is compared, since the number of pieces depends on how the
    // outline is split.
    EXPECT_EQ(poly->shapeCount() > 0, GetParam().hasShape);
    Step(30);
    // The copy lies exactly on the first path, so all its edges coincide with existing ones.
    // Nothing is expected of the result except that building and stepping it completes.
    poly->SetPath(1, GetParam().ring);  // a second path of the same
    Step(5);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// NaNInASquare still has a shape because its four finite points form a unit square once the bad
// one is ignored. BowTie crosses itself at (0.5, 0.5) and leaves two triangles. The names become
// part of the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rings, DegenerateRingTest,
    ::testing::Values(RingCase{"Empty", {}, false}, RingCase{"OnePoint", {{1, 1}}, false},
                      RingCase{"TwoPoints", {{0, 0}, {1, 0}}, false},
                      RingCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false},
                      RingCase{"SamePoint", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, false},
                      RingCase{"Speck", {{0, 0}, {1e-4f, 0}, {1e-4f, 1e-4f}, {0, 1e-4f}}, false},
                      RingCase{"Sliver", {{0, 0}, {2, 0}, {2, 1e-5f}, {0, 1e-5f}}, false},
                      RingCase{
                          "NaNInASquare", {{0, 0}, {1, 0}, {kNaN, 0.5f}, {1, 1}, {0, 1}}, true},
                      RingCase{"BowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, true},
                      RingCase{"Huge", {{-500, -1}, {500, -1}, {500, 1}, {-500, 1}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeTest, DrawnLineGrowsKinematicThenFallsWithTheMassItWasGiven) {
    // What the drawing code does: a kinematic body whose outline grows point by point,
    // then mass and centre are set and the body turns dynamic.
    Ground();
    auto* go = rt.CreateObject("Drawing0");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetCenterOfMass({0, 0});
    auto* poly = go->AddComponent<PolygonCollider2D>();
    std::vector<Vec2> centre;
    for (int i = 0; i < 60; ++i) {
        centre.push_back({-3.0f + 0.1f * static_cast<float>(i),
                          3.0f + 0.3f * std::sin(0.2f * static_cast<float>(i))});
        // A single centre point would give a ring of two points, which encloses no area.
        if (centre.size() < 2) continue;
        std::vector<Vec2> ring;
        for (const Vec2& p : centre)
            ring.push_back(p + Vec2{0, 0.1f});
        for (auto it = centre.rbegin(); it != centre.rend(); ++it)
            ring.push_back(*it - Vec2{0, 0.1f});
        // The ring is the upper side forward and the lower side backward, 0.2 thick measured
        // vertically. Stepping after each change makes the growing outline go through the
        // simulation 59 times.
        poly->SetPoints(ring);
        Step(1);
    }
    EXPECT_NEAR(go->transform().position().y, 0.0f, 1e-6f) << "kinematic: stays while drawn";
    // Mass and centre are set while the body is still kinematic. The checks below make sure that
    // turning dynamic doesn't replace them with values worked out from the shapes.
    rb->SetMass(3);
    rb->SetCenterOfMass({0, 3});
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    EXPECT_NEAR(rb->centerOfMass().y, 3.0f, 1e-5f);
    Step(100);
    EXPECT_LT(poly->bounds().min().y, 0.05f) << "fell to the ground";
    EXPECT_GT(poly->bounds().min().y, -0.05f);
}

// A line of many pieces whose new outline is still pending when it turns dynamic gets
// that outline built around the type change (old pieces dropped before it, new ones made
// after it): it ends with the pieces a dynamic body gets from the same outline, keeps the
// pieces that did not change, weighs and turns as given, and lands on the ground.
TEST_F(ShapeTest, ALargeLineTurningDynamicWithItsOutlinePendingGetsThatOutline) {
    Ground();
    const auto outline = [](float bend) {
        std::vector<Vec2> top, bottom;
        for (int i = 0; i < 600; ++i) {
            const float x = -6.0f + 0.02f * static_cast<float>(i);
            float y = 3.0f + 0.2f * std::sin(0.5f * static_cast<float>(i));
            // Only the last 20 points bend, rising from 1 * bend to 20 * bend (0.4 for a bend of
            // 0.02). The rest of the outline is identical for any bend, so its pieces can be kept.
            if (i >= 580) y += bend * static_cast<float>(i - 579);
            top.push_back({x, y + 0.075f});
            bottom.push_back({x, y - 0.075f});
        }
        std::vector<Vec2> ring(top.rbegin(), top.rend());
        ring.insert(ring.end(), bottom.begin(), bottom.end());
        return ring;
    };
    const auto finish = [](Rigidbody2D& rb) {
        rb.SetMass(3);
        rb.SetCenterOfMass({0, 3});
        rb.SetBodyType(RigidbodyType2D::Dynamic);
    };
    // The twin has the bent outline and a dynamic body from the start, which makes it the
    // reference for piece count and inertia. At x = 40 it is clear of the line, which spans about
    // -6 to 6.
    auto* twin = Polygon("Twin", {40, 0}, outline(0.02f), true);
    finish(*twin->gameObject().GetComponent<Rigidbody2D>());

    auto* poly = Polygon("Line", {0, 0}, outline(0.0f), true);
    auto* rb = poly->gameObject().GetComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // The step builds the straight outline's pieces, so there is something to keep or drop when
    // the bent outline arrives.
    Step(1);
    const int before = poly->shapeCount();
    ASSERT_GT(before, 400) << "enough pieces for the split";
    const PhysicsWorldImpl& physics = PhysicsWorld::Get().impl();
    // The counters cover the whole world and keep growing, so only the differences from these
    // values mean anything.
    const uint64_t created = physics.fixturesCreated, destroyed = physics.fixturesDestroyed;
    // No step may come between this call and finish, or the outline would no longer be pending
    // when the type changes.
    poly->SetPoints(outline(0.02f));
    finish(*rb);
    EXPECT_EQ(poly->shapeCount(), twin->shapeCount());
    const uint64_t made = physics.fixturesCreated - created;
    EXPECT_GT(made, 0u);
    EXPECT_LT(made, static_cast<uint64_t>(poly->shapeCount()) / 2) << "unchanged pieces kept";
    // Kept pieces are the final count minus those made, and what was there before minus the kept
    // ones must have been destroyed. With 500 pieces before and after and 20 made, 480 are kept
    // and 20 destroyed.
    EXPECT_EQ(physics.fixturesDestroyed - destroyed,
              static_cast<uint64_t>(before) - (poly->shapeCount() - made));
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    EXPECT_NEAR(rb->centerOfMass().y, 3.0f, 1e-5f);
    const float twinInertia = twin->gameObject().GetComponent<Rigidbody2D>()->inertia();
    EXPECT_NEAR(rb->inertia(), twinInertia, 1e-4f * twinInertia);
    Step(150);
    EXPECT_LT(poly->bounds().min().y, 0.05f) << "fell to the ground";
    EXPECT_GT(poly->bounds().min().y, -0.05f);
}

// Paths apart: a square and the same square wound the other way fill together (by the
// nonzero rule they would cancel), and changing one path rebuilds that path's pieces only.
TEST_F(ShapeTest, PathsApartFillEachOnItsOwnAndKeepThePiecesOfUnchangedOnes) {
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Vec2> turned(square.rbegin(), square.rend());
    auto* poly = Polygon("Stroke", {0, 3}, square, false);
    poly->SetPath(1, turned);
    Step(1);
    EXPECT_EQ(poly->shapeCount(), 0) << "windings added up cancel";
    EXPECT_FALSE(poly->OverlapPoint({0.5f, 3.5f}));

    poly->SetPathsApart(true);
    poly->SetPath(2, {{3, 0}, {4, 0}, {4, 1}, {3, 1}});
    Step(1);
    // Each path is a convex square and gives one piece, including the two that lie on top of each
    // other.
    EXPECT_EQ(poly->shapeCount(), 3);
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 3.5f}));
    EXPECT_TRUE(poly->OverlapPoint({3.5f, 3.5f}));

    const PhysicsWorldImpl& physics = PhysicsWorld::Get().impl();
    const uint64_t created = physics.fixturesCreated, destroyed = physics.fixturesDestroyed;
    // Widening this path from one unit to two should replace its single piece and leave the
    // coinciding squares alone, hence exactly one fixture made and one destroyed.
    poly->SetPath(2, {{3, 0}, {5, 0}, {5, 1}, {3, 1}});
    Step(1);
    EXPECT_EQ(physics.fixturesCreated - created, 1u);
    EXPECT_EQ(physics.fixturesDestroyed - destroyed, 1u);
    EXPECT_TRUE(poly->OverlapPoint({4.5f, 3.5f}));

    poly->SetPathsApart(false);
    // Dropping path 1 matters as much as path 2: joined again, the reversed square would cancel
    // the first and leave no pieces.
    poly->SetPathCount(1);
    Step(1);
    EXPECT_EQ(poly->shapeCount(), 1);
}

TEST_F(ShapeTest, PolygonFollowsScaleAndOffset) {
    auto* poly = Polygon("Tri", {0, 0}, {{0, 0}, {1, 0}, {0, 1}}, false);
    poly->SetOffset({1, 1});
    poly->transform().SetLocalScale({-2, 1, 1});
    // The offset applies before the scale: corner (0, 0) moves to (1, 1) and then to (-2, 1), and
    // the triangle spans x from -4 to -2. The negative scale also mirrors the ring, reversing its
    // winding.
    EXPECT_TRUE(poly->OverlapPoint({-2.2f, 1.2f}));
    EXPECT_FALSE(poly->OverlapPoint({2.2f, 1.2f}));
    EXPECT_EQ(poly->GetTotalPointCount(), 3);
}

TEST_F(ShapeTest, RoundedEdgeHoldsABallAtItsRadiusAndNeverContainsPoints) {
    auto* go = rt.CreateObject("Laser");
    auto* edge = go->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-4, 0}, {-1, 0}, {1, 0.2f}, {4, 0.2f}});
    edge->SetEdgeRadius(0.25f);
    EXPECT_EQ(edge->shapeCount(), 3);
    // The point lies exactly on the middle segment, yet an edge has no inside, whatever its
    // radius.
    EXPECT_FALSE(edge->OverlapPoint({0, 0.1f}));
    auto* ball = Ball("Ball", {-3, 2}, 0.3f);
    Step(100);
    EXPECT_NEAR(ball->transform().position().y, 0.55f, 0.02f) << "edge radius + ball radius";
    // The count is read without a step in between, so the old segments must already be gone from
    // it.
    edge->SetPoints({{0, 0}});
    EXPECT_EQ(edge->shapeCount(), 0) << "one point is no edge";
}

TEST_F(ShapeTest, BoxSlidesAlongAChainOfEdgesWithoutCatching) {
    Physics2D::SetGravity({0, -9.81f});
    auto* go = rt.CreateObject("Floor");
    auto* edge = go->AddComponent<EdgeCollider2D>();
    std::vector<Vec2> pts;
    // 41 points make 40 segments of half a unit, so the box crosses many joints on a perfectly
    // flat floor.
    for (int i = 0; i <= 40; ++i)
        pts.push_back({-10.0f + 0.5f * static_cast<float>(i), 0});
    edge->SetPoints(pts);
    edge->SetEdgeRadius(0.05f);
    edge->SetSharedMaterial({0.0f, 0.0f});
    // The box rests at 0.5 + 0.05 = 0.55, half its height plus the edge radius, so it starts just
    // 0.01 above the floor.
    auto* box = Box("Sled", {-8, 0.56f}, {1, 1});
    box->GetComponent<BoxCollider2D>()->SetSharedMaterial({0.0f, 0.0f});
    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->SetVelocity({5, 0});
    Step(100);
    EXPECT_NEAR(rb->velocity().x, 5.0f, 0.1f) << "no snag at the joints between segments";
    EXPECT_NEAR(std::fabs(rb->rotation()), 0.0f, 1.0f);
}

}  // namespace
