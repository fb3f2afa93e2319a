/*
 * Loads levels from layouts changed by each test and checks what the assembly makes of them: bees,
 * dogs, special bees, movable parts, the drawing limit and the attack time. WriteLayouts hands
 * each level's map settings and object tree to a callback, Start then loads one level, and the
 * results are read from LevelContainter, GameController and the report. FinishLine stands for the
 * player's finished drawing and begins the attack, so what is checked before it concerns waiting
 * objects and what comes after it concerns released ones. The layouts must be written before
 * Start, since that is when they are read.
 */
#include <algorithm>

#include "LevelFixture.h"
#include "characters/BeeController2.h"
#include "characters/ShotBee.h"
#include "drawing/DrawingManager.h"
#include "level/MapController.h"
#include "platform/anim/RigAnimator.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace {

// Counts direct children only. A special bee sits one level deeper, under a holder, and so is left
// out.
int BeesIn(const qb::GameObject& hive) {
    int n = 0;
    for (qb::Transform* child : hive.transform().children())
        n += child->gameObject().GetComponent<BeeController2>() ? 1 : 0;
    return n;
}

class Assembly : public LevelFixture {};

TEST_F(Assembly, SpawnsBeesByTheHiveTableAndDogsOnTheirSpots) {
    WriteLayouts(20, [](int, qb::Json& map, qb::Json& layout) {
        map["numberOfBees"] = 10;
        // The null between the first and second hive is an empty slot. It must neither become a
        // hive nor take a share of the bees.
        map["beeBoxes"] = {{{"ref", "Hive1"}}, nullptr, {{"ref", "Hive2"}}, {{"ref", "Hive3"}}};
        layout["children"].push_back(
            {{"name", "Hive2"}, {"template", "Hive"}, {"position", {-2, 3}}});
        layout["children"].push_back(
            {{"name", "Hive3"}, {"template", "HiveLeft"}, {"position", {2, 3}}});
    });
    Start(4);
    const LevelContainter* lc = LevelContainter::lcon;
    ASSERT_EQ(lc->_beeBox.size(), 3u) << "the empty slot is skipped";
    // The table decides, not a plain division: a numberOfBees of 10 over three hives gives 7 + 4 +
    // 4 = 15 bees.
    EXPECT_EQ(BeesIn(*lc->_beeBox[0]), 7);
    EXPECT_EQ(BeesIn(*lc->_beeBox[1]), 4);
    EXPECT_EQ(BeesIn(*lc->_beeBox[2]), 4);
    EXPECT_EQ(GameController::gcon->Enemies.size(), 15u);
    EXPECT_EQ(Report()["bees"], qb::Report::Json::parse("[7, 4, 4]"));

    // Ids count from 1 in each hive; bodies wait unsimulated; the flipped hive sends left.
    const qb::Transform& first = lc->_beeBox[0]->transform();
    auto* third = first.GetChild(2)->gameObject().GetComponent<BeeController2>();
    EXPECT_EQ(third->_idBee, 3);
    EXPECT_FALSE(third->gameObject().GetComponent<qb::Rigidbody2D>()->simulated());
    EXPECT_FALSE(third->left);
    // The third hive comes from the HiveLeft template, and each of its bees has to take over that
    // direction.
    for (qb::Transform* child : lc->_beeBox[2]->transform().children())
        EXPECT_TRUE(child->gameObject().GetComponent<BeeController2>()->left);

    // The dog stands under its spot at scale 1; the spot's and the layout's previews hide.
    ASSERT_EQ(GameController::gcon->targets.size(), 1u);
    qb::GameObject* dog = GameController::gcon->targets[0].get();
    EXPECT_EQ(dog->transform().parent(), &lc->_dogs[0]->transform());
    EXPECT_EQ(dog->transform().localScale().x, 1.0f);
    EXPECT_FALSE(lc->_dogs[0]->GetComponent<qb::SpriteRenderer>()->enabled());
    EXPECT_FALSE(lc->currentMap->gameObject().GetComponent<qb::SpriteRenderer>()->enabled());
    EXPECT_EQ(Report()["dogs"], 1);
}

// A level, the time its layout asks for, and the attack time expected from the two.
struct AttackCase {
    int level;
    float timePlay;
    float attack;
};

class AttackTime : public LevelFixture, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackTime, DependsOnTheLevelAndTheLayoutsTime) {
    const AttackCase c = GetParam();
    WriteLayouts(20, [&](int, qb::Json& map, qb::Json&) { map["_timePlay"] = c.timePlay; });
    Start(c.level);
    EXPECT_FLOAT_EQ(GameController::gcon->_setTime, c.attack);
    // The time left still equals the full time, because the countdown does not run before the
    // attack.
    EXPECT_FLOAT_EQ(GameController::gcon->timeLeft, c.attack);
    EXPECT_FLOAT_EQ(Report()["attackTime"].get<float>(), c.attack);
}

// Level 1 keeps its 10, while level 2 turns 10 into 11 and level 3 turns 7.5 into 8.5. The 7 on
// level 2 stays as it is, so the extra second depends on the time as well as the level.
INSTANTIATE_TEST_SUITE_P(Levels, AttackTime,
                         ::testing::Values(AttackCase{1, 10, 10}, AttackCase{2, 10, 11},
                                           AttackCase{2, 7, 7}, AttackCase{3, 7.5f, 8.5f}));

TEST_F(Assembly, HardModeLiftsTheLengthLimit) {
    WriteLayouts(20, [](int level, qb::Json& map, qb::Json&) {
        if (level == 2) map["hardMode"] = true;
    });
    Start(2);
    // The layout's own limit is 12, as the next test shows, so the 0 comes from hard mode.
    EXPECT_EQ(LevelContainter::lcon->maxLength, 0.0f);
    ASSERT_NE(DrawingManager::instance, nullptr);
    EXPECT_EQ(DrawingManager::instance->lenghLimit, 0.0f) << "0 means no limit to the drawing";
}

TEST_F(Assembly, LengthLimitComesFromTheLayoutWithoutHardMode) {
    Start(2);
    EXPECT_EQ(LevelContainter::lcon->maxLength, 12.0f);
    // The limit is held in two places, and the drawing manager has to receive the value the level
    // was loaded with.
    EXPECT_EQ(DrawingManager::instance->lenghLimit, 12.0f);
    EXPECT_EQ(LevelContainter::lcon->fill2Star, 8.0f);
    EXPECT_EQ(LevelContainter::lcon->fill3Star, 5.0f);
}

TEST_F(Assembly, MovablePartsWaitFrozenAndFallWithTheirSavedBodyWhenTheAttackStarts) {
    WriteLayouts(20, [](int, qb::Json& map, qb::Json& layout) {
        map["blocksCanFall"] = {{{"ref", "Falling"}}};
        map["hedgehog"] = {{{"ref", "Hedgehog"}}};
        map["BanRange"] = {{{"ref", "Hint"}}};
        // Every body value is spelled out here, so a body rebuilt without the saved values would
        // fail the checks after the release.
        layout["children"].push_back(qb::Json::parse(R"({"name": "Falling", "position": [2, 0],
          "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                         {"type": "Rigidbody2D", "mass": 3, "gravityScale": 0.5, "drag": 1,
                          "angularDrag": 4, "constraints": "FreezeRotation"}]})"));
        layout["children"].push_back(qb::Json::parse(R"({"name": "Hedgehog", "position": [-2, 0],
          "components": [{"type": "CircleCollider2D", "radius": 0.3},
                         {"type": "Rigidbody2D"},
                         {"type": "RigAnimator", "skeletonData": "hedgehog.json"}]})"));
        layout["children"].push_back({{"name", "Hint"}});
    });
    Start(2);
    qb::GameObject* block = Find("Falling");
    qb::GameObject* hedgehog = Find("Hedgehog");
    qb::GameObject* hint = Find("Hint");
    // Assembly takes the bodies off and remembers their settings; without a body the parts cannot
    // fall while the player draws.
    EXPECT_EQ(block->GetComponent<qb::Rigidbody2D>(), nullptr);
    EXPECT_EQ(hedgehog->GetComponent<qb::Rigidbody2D>(), nullptr);
    EXPECT_EQ(hedgehog->GetComponent<qb::RigAnimator>()->CurrentAnimationName(0), "idle 2");
    EXPECT_TRUE(hint->activeSelf());
    const float y = block->transform().position().y;
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(block->transform().position().y, y) << "nothing falls while drawing";

    // Finishing the line starts the attack, which gives the parts new bodies, changes the
    // hedgehog's animation, hides the hint and switches off the hive's collider.
    FinishLine(4.0f);
    auto* body = block->GetComponent<qb::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 3.0f);
    EXPECT_FLOAT_EQ(body->gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(body->drag(), 1.0f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 4.0f);
    EXPECT_TRUE(body->freezeRotation()) << "a raft kept upright stays upright";
    // The layout names no collision mode, so this one is set by the release and not restored from
    // the saved body.
    EXPECT_EQ(body->collisionDetectionMode(), qb::CollisionDetectionMode2D::Continuous);
    auto* hedgehogBody = hedgehog->GetComponent<qb::Rigidbody2D>();
    ASSERT_NE(hedgehogBody, nullptr);
    EXPECT_EQ(hedgehogBody->bodyType(), qb::RigidbodyType2D::Dynamic);
    EXPECT_EQ(hedgehog->GetComponent<qb::RigAnimator>()->CurrentAnimationName(0), "idle 1");
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(
        LevelContainter::lcon->_beeBox[0]->GetComponent<qb::PolygonCollider2D>()->enabled());
    // Half the usual gravity and some drag make the fall slow, so the check asks for just 0.1
    // units.
    RunSeconds(0.5);
    EXPECT_LT(block->transform().position().y, y - 0.1f) << "the block falls once released";
}

TEST_F(Assembly, SpecialBeesSitUnderTheirHivesFirstChildrenAndAreNoEnemies) {
    WriteLayouts(20, [](int, qb::Json& map, qb::Json& layout) {
        map["kingBee"] = true;
        map["largeBee"] = true;
        map["shootBee"] = true;
        map["numberOfBees"] = 5;
        map["beeBoxes"] = {{{"ref", "Hive1"}}, {{"ref", "Hive2"}}, {{"ref", "Hive3"}}};
        // The first child of a hive is the perch for its special bee, so each of the three hives
        // gets a holder of its own.
        layout["children"][0]["children"] = {{{"name", "Holder1"}}};
        layout["children"].push_back({{"name", "Hive2"},
                                      {"template", "HiveLeft"},
                                      {"position", {2, 3}},
                                      {"children", {{{"name", "Holder2"}}}}});
        layout["children"].push_back({{"name", "Hive3"},
                                      {"template", "Hive"},
                                      {"position", {-2, 3}},
                                      {"children", {{{"name", "Holder3"}}}}});
    });
    Start(2);
    // The order is fixed and does not follow the order of the flags above, where the King comes
    // first.
    const std::vector<SpecialBee> order{SpecialBee::Shot, SpecialBee::Red, SpecialBee::King};
    EXPECT_EQ(LevelContainter::lcon->specialBees, order) << "all three, in this order";
    const char* const names[] = {"Shot", "Red", "King"};
    const char* const holders[] = {"Holder1", "Holder2", "Holder3"};
    ASSERT_EQ(LevelContainter::lcon->specials.size(), 3u);
    // The special at place k goes to the holder of hive k, so Shot, Red and King land in Holder1,
    // Holder2 and Holder3.
    for (int k = 0; k < 3; ++k) {
        qb::GameObject* holder = Find(holders[k]);
        ASSERT_EQ(holder->transform().childCount(), 1) << holders[k];
        EXPECT_EQ(holder->transform().GetChild(0)->gameObject().name, names[k]);
        EXPECT_EQ(LevelContainter::lcon->specials[k].get(),
                  &holder->transform().GetChild(0)->gameObject());
    }
    // The Red is second in the order and so belongs to the second hive, which is built from
    // HiveLeft.
    EXPECT_TRUE(Find("Red")->GetComponent<BeeController2>()->left) << "it leaves its hive's way";
    // The expected number is taken from the same table the assembly uses, so the three special
    // bees would show up as a surplus.
    const std::vector<int> perHive = LevelContainter::HiveDistribution(5, 3);
    EXPECT_EQ(GameController::gcon->Enemies.size(),
              static_cast<size_t>(perHive[0] + perHive[1] + perHive[2]))
        << "only the ordinary bees";
    EXPECT_EQ(LevelContainter::lcon->_beeBox[0]->transform().GetChild(0),
              &Find("Holder1")->transform())
        << "the bees follow the hive's own children";

    // The King leads the swarm while the Shot fires from its perch.
    FinishLine(4.0f);
    RunSeconds(3.0);
    EXPECT_EQ(GameController::gcon->leader.get(), Find("King")->GetComponent<BeeController2>());
    EXPECT_FALSE(Find("Shot")->GetComponent<ShotBee>()->stings().empty());
}

TEST_F(Assembly, SpecialBeesBeyondTheLastHiveStayOut) {
    WriteLayouts(20, [](int, qb::Json& map, qb::Json& layout) {
        map["kingBee"] = true;
        map["shootBee"] = true;
        layout["children"][0]["children"] = {{{"name", "Holder"}}};
    });
    Start(2);
    // Both flags are set but there is one hive. The Shot comes before the King in the fixed order,
    // so the King is left out.
    ASSERT_EQ(LevelContainter::lcon->specials.size(), 1u) << "one hive holds one";
    EXPECT_EQ(LevelContainter::lcon->specials[0]->name, "Shot");
}

class SpecialBeeAtWork : public LevelFixture, public ::testing::WithParamInterface<const char*> {};

// Runs once per flag and follows one special bee from waiting through the attack to the win.
TEST_P(SpecialBeeAtWork, WaitsOnItsPerchJoinsTheAttackAndStopsAtTheWin) {
    const char* flag = GetParam();
    WriteLayouts(20, [flag](int, qb::Json& map, qb::Json& layout) {
        map[flag] = true;
        map["numberOfBees"] = 3;
        // The holder is moved a unit away from the hive, so the perch is the holder's place and
        // not the hive's.
        layout["children"][0]["children"] = {{{"name", "Holder"}, {"position", {1, 0}}}};
    });
    Start(2);
    ASSERT_EQ(LevelContainter::lcon->specials.size(), 1u);
    qb::GameObject* special = LevelContainter::lcon->specials[0].get();
    ASSERT_TRUE(special);
    auto* flyer = special->GetComponent<BeeController2>();
    auto* shot = special->GetComponent<ShotBee>();
    // The Shot has a ShotBee and the other two fly with a BeeController2. One of the pointers may
    // be null, and the checks below choose by it.
    ASSERT_TRUE(flyer || shot);
    const qb::Vec2 perch = special->transform().position().xy();
    RunSeconds(0.5);
    EXPECT_EQ(special->transform().position().xy(), perch) << "it waits while the player draws";
    EXPECT_TRUE(shot ? !shot->aiming() : !flyer->_Flying);

    FinishLine(4.0f);
    RunSeconds(2.5);
    if (shot) {
        EXPECT_FALSE(shot->stings().empty()) << "it has fired at the caged dog";
    } else {
        EXPECT_TRUE(flyer->_Flying);
        EXPECT_GT(qb::Vec2::Distance(special->transform().position().xy(), perch), 0.5f);
    }
    // Of the three kinds only the King becomes the swarm's leader; with the other flags the leader
    // stays empty.
    EXPECT_EQ(GameController::gcon->leader.get() != nullptr, std::string(flag) == "kingBee");

    // The win has to come from the level's own countdown; Describe tells what state the level was
    // in if it does not.
    ASSERT_TRUE(RunUntil([] { return GameController::gcon->victory; })) << Describe();
    if (shot) {
        EXPECT_FALSE(shot->aiming()) << "no shot after the win";
    } else {
        EXPECT_FALSE(flyer->_Flying) << "it stops with the swarm";
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, SpecialBeeAtWork,
                         ::testing::Values("shootBee", "largeBee", "kingBee"));

TEST_F(Assembly, HiveReleasesItsBeesAThirdOfASecondApartSkippingTheHolder) {
    WriteLayouts(20, [](int, qb::Json& map, qb::Json& layout) {
        map["numberOfBees"] = 5;
        map["shootBee"] = true;
        // The holder is the hive's first child, ahead of the bees. If the release gave it a turn,
        // each bee would start 0.3 s late.
        layout["children"][0]["children"] = {{{"name", "Holder"}}};
    });
    Start(2);
    std::vector<BeeController2*> bees;
    // Enemies lists the bees in the order they should be released, so the index in this list gives
    // the expected start time.
    for (const auto& ref : GameController::gcon->Enemies)
        bees.push_back(ref->GetComponent<BeeController2>());
    ASSERT_EQ(bees.size(), 5u);
    FinishLine(4.0f);
    // A negative time marks a bee that has not started yet, so later frames do not overwrite its
    // first start.
    std::vector<double> started(5, -1.0);
    const double t0 = rt.clock().realtimeSinceStartup;
    RunUntil(
        [&] {
            // The condition is also the recorder: it looks at the bees each time RunUntil asks,
            // and ends the run once the last bee has started, after about 1.2 s.
            for (size_t i = 0; i < bees.size(); ++i) {
                if (started[i] < 0 && bees[i]->attackStarts() > 0)
                    started[i] = rt.clock().realtimeSinceStartup - t0;
            }
            return started.back() >= 0;
        },
        3.0);
    for (size_t i = 0; i < bees.size(); ++i) {
        // Starts are seen once per frame, so each time may be off by a frame of 1/60 s; the tiny
        // addition covers rounding.
        EXPECT_NEAR(started[i], 0.3 * static_cast<double>(i), 1.0 / 60.0 + 1e-6) << "bee " << i + 1;
        EXPECT_EQ(bees[i]->attackStarts(), 1);
    }
}

TEST_F(Assembly, ReleaseEndsQuietlyWhenTheSceneGoesAway) {
    WriteLayouts(20, [](int, qb::Json& map, qb::Json&) { map["numberOfBees"] = 6; });
    Start(2);
    FinishLine(4.0f);
    // After 0.1 s the first bee is out and the second is not due until 0.3 s, so the reload falls
    // in the middle of the release.
    RunSeconds(0.1);
    UIController::uicon->ResetGame(false);  // the replay button: the scene reloads at once
    // The controller pointer can be null while the scenes change, so it is tested first. Waiting
    // for six enemies and no play makes sure the new level is complete.
    ASSERT_TRUE(RunUntil([] {
        return GameController::gcon && GameController::gcon->Enemies.size() == 6 &&
               !GameController::gcon->playing;
    }));
    // The old release would have ended about 1.5 s after its start, so had it survived the reload,
    // it would have acted by now.
    RunSeconds(2.0);
    for (const auto& ref : GameController::gcon->Enemies)
        EXPECT_EQ(ref->GetComponent<BeeController2>()->attackStarts(), 0)
            << "the old release never reaches the new level's bees";
}

TEST_F(Assembly, BrokenLayoutIsNotPlayedAndSaysWhy) {
    WriteLayouts(20, [](int level, qb::Json& map, qb::Json&) {
        // Only level 3 is broken: its dog spot refers to an object that the layout does not
        // contain.
        if (level == 3) map["dogs"] = {{{"ref", "Nowhere"}}};
    });
    Start(3);
    GameController* gc = GameController::gcon;
    EXPECT_TRUE(gc->levelFailed());
    EXPECT_TRUE(gc->pausing) << "drawing stays closed";
    // A layout that fails is dropped as a whole: no dog is registered and the container is left
    // empty, so no half-built level remains.
    EXPECT_TRUE(gc->targets.empty());
    EXPECT_EQ(LevelContainter::lcon->ObjContainter->transform().childCount(), 0)
        << "nothing of the layout is left";
    const std::string why = Report()["levelError"];
    // The message names the file, the path inside it and what was expected there, so the faulty
    // entry can be found without a debugger.
    EXPECT_NE(
        why.find("level3.json: /layout/components/1/dogs/0: expected a reference to an object"),
        std::string::npos)
        << why;
    EXPECT_TRUE(UIController::uicon->levelErrorPanel->activeSelf());
    // The player's panel must carry the reason too, including the name that was not found.
    EXPECT_NE(UIController::uicon->levelErrorText->text.find("no object 'Nowhere'"),
              std::string::npos);
    // Completing a line normally starts the attack; on a failed level it must have no effect.
    FinishLine(4.0f);
    EXPECT_FALSE(gc->playing) << "no attack without a level";
}

}  // namespace
