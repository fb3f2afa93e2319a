/*
 * Checks the static point, ray and circle queries of Physics2D against one small fixed scene,
 * which SetUp builds afresh for each test. Names turns the returned colliders into object names in
 * result order, so a single comparison covers both filtering and sorting. Trigger hits are a
 * global setting, so the tests that switch them off do it after the checks that need Zone.
 */
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTestScene.h"

using namespace qb;

namespace {

class QueryTest : public qbtest::PhysicsScene {
  protected:
    void SetUp() override {
        Layers::SetLayerName(12, "Props");
        Layers::SetLayerName(13, "Zones");
        // Two overlapping blocks on different layers, a trigger, an edge and a hidden block.
        near = Ground({0, 0}, {2, 2}, "Near");
        near->transform().SetPosition(Vec3{0, 0, -1});
        // Near spans x -1 to 1 and Far -0.5 to 1.5, so a point at x 0.2 lies in both and only
        // depth or layer tells them apart.
        far = Ground({0.5f, 0}, {2, 2}, "Far");
        far->layer = Layers::NameToLayer("Props");
        zone = Ground({0, 0}, {6, 6}, "Zone");
        zone->layer = Layers::NameToLayer("Zones");
        zone->transform().SetPosition(Vec3{0, 0, 5});
        zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        auto* wire = rt.CreateObject("Wire");
        // At y 1.5 the wire runs above the blocks, whose tops are at y 1, but inside Zone, which
        // reaches y 3.
        wire->AddComponent<EdgeCollider2D>()->SetPoints({{-3, 1.5f}, {3, 1.5f}});
        hidden = Ground({0, 0}, {1, 1}, "Hidden");
        hidden->layer = 2;  // Ignore Raycast
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs)
            out.push_back(c->gameObject().name);
        return out;
    }
    GameObject *near = nullptr, *far = nullptr, *zone = nullptr, *hidden = nullptr;
};

TEST_F(QueryTest, PointQueriesFilterByLayerAndSortByDepth) {
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0})),
              (std::vector<std::string>{"Near", "Far", "Zone"}))
        << "lowest z first; Ignore Raycast is left out by default";
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0}, Physics2D::AllLayers)).size(), 4u);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, LayerMask::GetMask({"Props"}))->gameObject().name,
              "Far");
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, LayerMask::GetMask({"Nothing"})), nullptr);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 1.5f})), std::vector<std::string>{"Zone"})
        << "an edge never contains a point";
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.2f, 0})),
              (std::vector<std::string>{"Near", "Far"}));
}

TEST_F(QueryTest, ZeroDirectionRaycastIsAPointQuery) {
    // The mask leaves out Near, which would otherwise win by depth.
    const RaycastHit2D hit = Physics2D::Raycast({0.2f, 0}, {0, 0}, Physics2D::kInfinity,
                                                LayerMask::GetMask({"Props", "Zones"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "Far");
    EXPECT_EQ(hit.fraction, 0.0f);
    EXPECT_EQ(Physics2D::RaycastAll({0.2f, 0}, {0, 0}).size(), 3u);
    EXPECT_FALSE(Physics2D::Raycast({10, 10}, {0, 0}));
}

TEST_F(QueryTest, RaysReportHitsNearestFirstWithPointsAndNormals) {
    // The direction has length 2, yet distances are in world units: from x -10 to Near's left face
    // at -1 is 9, and the fraction is 9 of the 20 allowed.
    const auto hits =
        Physics2D::RaycastAll({-10, 0.5f}, {2, 0}, 20, LayerMask::GetMask({"Default", "Props"}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "Near");
    EXPECT_NEAR(hits[0].point.x, -1.0f, 0.02f);
    EXPECT_NEAR(hits[0].distance, 9.0f, 0.02f);
    EXPECT_NEAR(hits[0].fraction, 9.0f / 20.0f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
    EXPECT_EQ(hits[1].collider->gameObject().name, "Far");
    // Zone's left face at x -3 is the first obstacle, 7 away, so a ray of 5 stops short.
    EXPECT_FALSE(Physics2D::Raycast({-10, 0.5f}, {1, 0}, 5)) << "too short";
    // Falling from y 5 at x 2.5, the ray passes right of both blocks, meeting Zone at y 3 and then
    // the wire at 1.5.
    const RaycastHit2D edge = Physics2D::Raycast({2.5f, 5}, {0, -1});
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge.collider->gameObject().name, "Zone") << "the trigger's top is nearer";
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({2.5f, 5}, {0, -1}).collider->gameObject().name, "Wire");
    // Starting inside a collider hits it at the origin.
    const RaycastHit2D inside =
        Physics2D::Raycast({0, 0}, {1, 0}, 1, LayerMask::GetMask({"Default"}));
    EXPECT_EQ(inside.collider->gameObject().name, "Near");
    EXPECT_EQ(inside.distance, 0.0f);
}

TEST_F(QueryTest, CircleOverlapsTouchEdgesAndRespectMasks) {
    // The circle reaches down to y 1.4, enough to touch the wire but not the blocks.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 2}, 0.6f, Physics2D::AllLayers)),
              (std::vector<std::string>{"Wire", "Zone"}));
    // The circle starts at x 1.3, past Near's right face at 1 but within Far's at 1.5.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1.8f, 0}, 0.5f,
                                                LayerMask::GetMask({"Default", "Props"}))),
              std::vector<std::string>{"Far"});
    EXPECT_EQ(Physics2D::OverlapCircle({20, 20}, 1), nullptr);
}

TEST_F(QueryTest, QueriesSeeShapesChangedEarlierInTheFrame) {
    // No step runs between these changes and the queries, so the queries themselves must see them.
    auto* moved = Ground({30, 0}, {1, 1}, "Late");
    EXPECT_EQ(Physics2D::OverlapPoint({30, 0})->gameObject().name, "Late");
    moved->GetComponent<BoxCollider2D>()->SetSize({4, 1});
    // Widening from 1 to 4 moves the right face from x 30.5 to 32, so 31.5 is inside only with the
    // new size.
    EXPECT_EQ(Physics2D::OverlapPoint({31.5f, 0}), moved->GetComponent<BoxCollider2D>());
}

}  // namespace
