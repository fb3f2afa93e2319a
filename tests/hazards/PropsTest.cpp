/*
 * Puts four small level props on the real frame loop and checks where they leave the scene: a
 * drawing guide's moving hand, the holder on a mirrored hive, a teleport entrance and a laser
 * beam. Each test builds its objects by hand, fills in the component's public fields before the
 * first step, and then reads back transforms, colliders or the component's own state. The guide
 * tests share a builder, since line, anchors and hand must be wired together. They also flip the
 * level flags between steps, because those decide whether the guide moves.
 */
#include <vector>

#include "HazardScene.h"
#include "hazards/CreateLazer.h"
#include "hazards/Teleport.h"
#include "hazards/TutorialLine.h"
#include "hazards/beeholdCheck.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace hazardtest {
namespace {

using qb::Vec2;
using qb::Vec3;

class GuideTest : public HazardScene {
  protected:
    TutorialLine* guide = nullptr;
    qb::GameObject* hand = nullptr;

    /// A guide whose line has `count` positions and anchors at (i, 1) for i = 1..anchors.
    void Build(int count, int anchors, float speed) {
        gcon->playing = false;  // the guide shows while the player has not drawn yet
        qb::GameObject* go = rt.CreateObject("LineTutorial");
        auto* line = go->AddComponent<qb::LineRenderer>();
        line->SetPositionCount(count);
        guide = go->AddComponent<TutorialLine>();
        guide->lineRenderer = line;
        guide->speed = speed;
        // Anchors are numbered from 1 so that an anchor's x equals its number: with four of them
        // the last one lies at (4, 1).
        for (int i = 1; i <= anchors; ++i) {
            qb::GameObject* a = rt.CreateObject("Anchor", &go->transform());
            a->transform().SetPosition(Vec2{static_cast<float>(i), 1.0f});
            guide->PosPoints.emplace_back(a);
        }
        hand = rt.CreateObject("Hand", &go->transform());
        guide->objectToMove = hand;
    }
    Vec2 Hand() const { return hand->transform().position().xy(); }
};

TEST_F(GuideTest, GlidesFromTheLastAnchorToTheFirstRestsAndJumpsBack) {
    Build(4, 4, 2.5f);
    Step(1);
    EXPECT_EQ(Hand(), (Vec2{4, 1}));
    EXPECT_EQ(guide->index, 3);
    // Ten steps are 0.2 s, so 2.5 units/s takes the hand from 4 to 3.5. The tolerance of 0.06
    // allows one step of 0.05 either way.
    Step(10);
    EXPECT_NEAR(Hand().x, 3.5f, 0.06f) << "2.5 units/s";
    EXPECT_FLOAT_EQ(Hand().y, 1.0f);
    int steps = 0;
    // The cap of 100 steps ends the loop even if the guide never comes to rest.
    while (guide->moving && steps < 100) {
        Step(1);
        ++steps;
    }
    EXPECT_NEAR(steps, 50, 2) << "the remaining 2.5 units at 0.05 per step";
    EXPECT_NEAR(Hand().x, 1.0f, 1e-5f);
    // The index already points at the last position again while the hand still rests at the first
    // anchor.
    EXPECT_EQ(guide->index, 3);
    Step(5);
    EXPECT_NEAR(Hand().x, 1.0f, 1e-4f) << "resting 0.15 s at the first anchor";
    // Nine steps after the stop are 0.18 s, past the 0.15 s rest, so the hand has jumped back and
    // made at most a step or so of the next run.
    Step(4);
    EXPECT_TRUE(guide->moving);
    EXPECT_LT(std::abs(Hand().x - 4.0f), 0.06f) << "back at the last anchor";
}

TEST_F(GuideTest, ShortLinesVisitTheOriginLongOnesFollowTheirFirstFour) {
    struct Case {
        int count;
        Vec3 last;
    };
    // The guide always works on four positions. With two anchors the unfilled fourth stays at the
    // origin; with six, the fourth is anchor 4 and the last two are ignored.
    for (const Case c : {Case{2, Vec3{0, 0, 0}}, Case{6, Vec3{4, 1, 0}}}) {
        SCOPED_TRACE(c.count);
        Build(c.count, c.count, 0.0f);
        Step(1);
        EXPECT_EQ(guide->positions[3], c.last);
        EXPECT_EQ(hand->transform().position(), c.last) << "speed 0: it stays where it starts";
        Step(30);
        EXPECT_EQ(hand->transform().position(), c.last);
        // All cases share one runtime, so the old guide is switched off before the next Build
        // replaces the pointers to it and its hand.
        guide->gameObject().SetActive(false);
    }
}

TEST_F(GuideTest, StopsWhenTheLevelIsPlayedOrWon) {
    Build(4, 4, 2.5f);
    Step(1);
    gcon->playing = true;
    // A running guide would cover 0.5 units in these ten steps, so an unchanged position shows
    // that it stands still.
    Step(10);
    EXPECT_EQ(Hand(), (Vec2{4, 1}));
    gcon->playing = false;
    gcon->victory = true;
    Step(10);
    EXPECT_EQ(Hand(), (Vec2{4, 1}));
    gcon->victory = false;
    Step(2);
    EXPECT_LT(Hand().x, 4.0f);
}

TEST_F(HazardScene, HiveHolderFollowsTheMirroringOfTheHivePicture) {
    struct Case {
        bool flipX, flipY;
        Vec3 position, scale;
    };
    // Mirroring in x negates both the holder's x offset and its x scale, while mirroring in y
    // negates the y scale alone. The z scale of 3 set below has to survive.
    for (const Case c : {Case{false, false, {0.123f, 0, 0}, {0.775f, 0.75f, 3}},
                         Case{true, false, {-0.123f, 0, 0}, {-0.775f, 0.75f, 3}},
                         Case{false, true, {0.123f, 0, 0}, {0.775f, -0.75f, 3}},
                         Case{true, true, {-0.123f, 0, 0}, {-0.775f, -0.75f, 3}}}) {
        qb::GameObject* hive = rt.CreateObject("Hive");
        auto* look = hive->AddComponent<qb::SpriteRenderer>();
        look->flipX = c.flipX;
        look->flipY = c.flipY;
        qb::GameObject* holder = rt.CreateObject("Holder", &hive->transform());
        holder->transform().SetLocalScale({1, 1, 3});
        holder->AddComponent<beeholdCheck>();  // `sp` left empty: the parent's picture
        Step(1);
        EXPECT_EQ(holder->transform().localPosition(), c.position);
        EXPECT_EQ(holder->transform().localScale(), c.scale);
    }
}

TEST_F(HazardScene, TeleportShiftsEverythingEnteringInOneStepByTheSameAmount) {
    qb::GameObject* gate = Box("Teleport", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
    auto* teleport = gate->AddComponent<Teleport>();
    teleport->carrier = rt.CreateObject("Carrier");
    qb::GameObject* end = rt.CreateObject("End");
    // The gate sits at the origin, so the exit's own position is the shift that every body should
    // get.
    end->transform().SetPosition(Vec2{5.0f, 3.0f});
    teleport->endPos = end;

    qb::GameObject* group = rt.CreateObject("Group");
    group->transform().SetPosition(Vec2{-1.0f, 2.0f});
    qb::GameObject* a = Box("A", {-0.5f, 1.3f}, {0.4f, 0.4f}, false, 1.0f);
    // The parent is set with the world place kept; otherwise the group's offset would move A and
    // the two bodies would not enter together.
    a->transform().SetParent(&group->transform(), true);
    qb::GameObject* b = Box("B", {0.6f, 1.3f}, {0.4f, 0.4f}, false, 1.0f);
    for (qb::GameObject* go : {a, b}) {
        auto* body = go->GetComponent<qb::Rigidbody2D>();
        body->SetGravityScale(0.0f);
        body->SetVelocity({0.0f, -20.0f});  // 0.4 per step: both enter on the same step
    }
    std::vector<Vec2> seen;
    for (int i = 0; i < 10 && a->transform().position().x < 2.0f; ++i) {
        // Holds the positions from just before the latest step, so after the jump the difference
        // is that single step's movement.
        seen = {a->transform().position().xy(), b->transform().position().xy()};
        Step(1);
    }
    const Vec2 shiftA = a->transform().position().xy() - seen[0];
    const Vec2 shiftB = b->transform().position().xy() - seen[1];
    EXPECT_NEAR(shiftA.x, shiftB.x, 1e-4f);
    EXPECT_NEAR(shiftA.y, shiftB.y, 1e-4f);
    // Neither body moves sideways by itself, so x shows the pure shift of 5. The y difference may
    // include the step's own fall and is only compared between the bodies.
    EXPECT_NEAR(shiftA.x, 5.0f, 1e-4f);
    EXPECT_EQ(a->transform().parent(), nullptr) << "detached from the group it was in";
    EXPECT_NEAR(a->GetComponent<qb::Rigidbody2D>()->velocity().y, -20.0f, 1e-3f);
}

TEST_F(HazardScene, LaserLaysATaggedTriggerFromTheLowerAnchorToTheUpper) {
    qb::GameObject* beam = rt.CreateObject("Laser");
    beam->transform().SetPosition(Vec2{1.0f, 1.0f});
    auto* line = beam->AddComponent<qb::LineRenderer>();
    auto* laser = beam->AddComponent<CreateLazer>();
    qb::GameObject* up = rt.CreateObject("Up");
    up->transform().SetPosition(Vec3{-1.0f, 3.0f, 4.0f});
    qb::GameObject* down = rt.CreateObject("Down");
    down->transform().SetPosition(Vec2{2.0f, -2.0f});
    laser->upObj = up;
    laser->downObj = down;
    Step(1);
    ASSERT_EQ(line->positionCount(), 2);
    // The line uses the anchors' world positions with z flattened: the 4 of the upper anchor
    // becomes 0.
    EXPECT_EQ(line->GetPosition(0), (Vec3{-1.0f, 3.0f, 0.0f}));
    EXPECT_EQ(line->GetPosition(1), (Vec3{2.0f, -2.0f, 0.0f}));
    const qb::EdgeCollider2D* edge = laser->colLazer.get();
    ASSERT_NE(edge, nullptr);
    // Edge points are relative to the beam at (1, 1) and run from the lower anchor up: (2, -2)
    // becomes (1, -3) and (-1, 3) becomes (-2, 2).
    EXPECT_EQ(edge->points(), (std::vector<Vec2>{{1.0f, -3.0f}, {-2.0f, 2.0f}}));
    EXPECT_TRUE(edge->isTrigger());
    EXPECT_EQ(beam->tag, "Lazer");

    // The box is centred on (0.5, 0.5), the midpoint between the two anchors, so it overlaps the
    // beam at once.
    qb::GameObject* dog = Box("Dogs", {0.5f, 0.5f}, {0.4f, 0.4f}, false, 1.0f);
    Step(1);
    EXPECT_TRUE(dog->GetComponent<qb::BoxCollider2D>()->IsTouching(*edge));
    Step(20);
    EXPECT_LT(dog->transform().position().y, 0.0f) << "a trigger: it stops nothing";
}

}  // namespace
}  // namespace hazardtest
