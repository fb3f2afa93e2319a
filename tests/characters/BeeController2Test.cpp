/*
 * Checks the bees from their static helpers up to whole attacks in a small physics scene. Tests
 * place dogs, hives and blocks with the CharacterScene helpers, then either step the simulation or
 * call the contact handlers directly, which isolates one rule without waiting for a real hit. A
 * bee's id decides its role: 1 to 6 have special ones, so tests of common behaviour use 7 and up.
 * Order matters as well: the first step draws targets and roles, StartAttack begins the flight,
 * and later steps let timers and recoils run out.
 */
#include <cmath>

#include "CharacterScene.h"
#include "platform/physics/Collision2D.h"

using chartest::CharacterScene;
using qb::Vec2;

namespace {

// A list written with a space after the comma misses the plain tag, because the space belongs to
// the item: "OnDraw, Dogs" holds " Dogs" but not "Dogs".
TEST(BeeTagList, MatchesWholeItemsExactly) {
    const struct {
        const char* tag;
        const char* list;
        bool match;
    } cases[] = {
        {"Dogs", "OnDraw,Darwing,Dogs", true},
        {"OnDraw", "OnDraw,Darwing,Dogs", true},
        {"Dogs", "OnDraw, Dogs", false},  // items are not trimmed
        {" Dogs", "OnDraw, Dogs", true},
        {"Dog", "Dogs", false},
        {"dogs", "Dogs", false},    // case matters
        {"", "Wall,,Block", true},  // empty items are kept
        {"Wall", "", false},
        {"Wall", "Wall", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BeeController2::_checkInit(c.tag, c.list), c.match)
            << "'" << c.tag << "' in '" << c.list << "'";
    }
}

// Counter-clockwise is positive, so from the left axis straight down is 90 and straight up is -90,
// while straight right gives 180 and not -180. Length plays no part until it is tiny: 1e-16 counts
// as no direction and gives 0, but 1e-9 still gives 180.
TEST(BeeAngles, SignedAngleFromTheLeftAxis) {
    const struct {
        Vec2 v;
        float degrees;
    } cases[] = {
        {{-2, 0}, 0},   {{0, 1}, -90}, {{0, -3}, 90},    {{1, 0}, 180},     {{-1, -1}, 45},
        {{-1, 1}, -45}, {{0, 0}, 0},   {{1e-16f, 0}, 0}, {{1e-9f, 0}, 180},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(BeeController2::SignedAngle({-1, 0}, c.v), c.degrees, 1e-3f)
            << c.v.x << "," << c.v.y;
    }
}

class BeeTest : public CharacterScene {
  protected:
    // Builds a contact by hand, so a handler can be called without the two objects touching. Only
    // the collider and the object are filled in; the other fields keep their defaults.
    qb::Collision2D ContactWith(qb::GameObject* other) {
        qb::Collision2D c;
        c.collider = other->GetComponent<qb::Collider2D>();
        c.gameObject = other;
        return c;
    }
    qb::Rigidbody2D* BodyOf(BeeController2* bee) {
        return bee->gameObject().GetComponent<qb::Rigidbody2D>();
    }
    qb::TargetJoint2D* JointOf(BeeController2* bee) {
        return bee->gameObject().GetComponent<qb::TargetJoint2D>();
    }
};

TEST_F(BeeTest, OneDogIsEveryBeesTargetAndItsJointTargetAtOnce) {
    DogController* dog = Dog({2, -3});
    qb::GameObject* hive = Hive({-2, 3});
    BeeController2* bee = Bee(hive, 7);
    bee->ResetPos();
    EXPECT_EQ(bee->Target.get(), &dog->gameObject());
    EXPECT_EQ(JointOf(bee)->target(), (Vec2{2, -3}));
    EXPECT_EQ(bee->transform().localPosition(), (qb::Vec3{0, 0, 0}));
    // With every axis frozen, neither gravity nor a push can move the waiting bee from its place
    // in the hive.
    EXPECT_EQ(BodyOf(bee)->constraints(), qb::RigidbodyConstraints2D::FreezeAll);
}

TEST_F(BeeTest, WithSeveralDogsEachBeeDrawsOneAndKeepsItThroughTheAttack) {
    Dog({-2.5f, -3});
    Dog({2.5f, -3});
    qb::GameObject* hive = Hive({0, 3});
    std::vector<BeeController2*> bees;
    // Ids run from 7 to 22, past the special roles, so each bee picks its dog by the common rule.
    for (int id = 1; id <= 16; ++id) {
        bees.push_back(Bee(hive, id + 6));
        // No dog stands at (9, 9), so the check below would notice if ResetPos had set a joint
        // target.
        JointOf(bees.back())->SetTarget({9, 9});
        bees.back()->ResetPos();
    }
    int left = 0;
    for (BeeController2* bee : bees) {
        ASSERT_TRUE(bee->Target);
        EXPECT_EQ(JointOf(bee)->target(), (Vec2{9, 9})) << "no joint target with several dogs";
        left += bee->Target.get() == gcon->targets[0].get();
    }
    // If both dogs are equally likely, the chance that 16 bees all pick the same one is 2 / 65536,
    // or 1 in 32768.
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 16) << "both dogs are drawn";

    Step();  // first frames: each bee draws again
    for (BeeController2* bee : bees)
        bee->StartAttack();
    // The choices are noted only now because the first frame may have replaced the dog drawn by
    // ResetPos. From here on they must not change.
    std::vector<qb::GameObject*> chosen;
    for (BeeController2* bee : bees)
        chosen.push_back(bee->Target.get());
    StepSeconds(1.5);
    for (size_t i = 0; i < bees.size(); ++i)
        EXPECT_EQ(bees[i]->Target.get(), chosen[i]) << "bee " << i;
}

// The first bees of a hive go for the drawn line for two seconds, the others for the dog.
TEST_F(BeeTest, RolesOfTheFirstSevenBees) {
    DogController* dog = Dog({0, -4});
    qb::GameObject* manager = rt.CreateObject("DrawingManager");
    auto* drawing = manager->AddComponent<DrawingManager>();
    DrawingManager::instance = drawing;
    drawing->newVerticies = {{-3, 1}, {-2, 1.5f}, {-1, 2}, {1, 2}, {2, 1.5f}};
    qb::GameObject* line = rt.CreateObject("Drawing0");
    line->tag = "OnDraw";
    line->transform().SetPosition(Vec2{0.5f, 0});
    line->transform().SetRotation(30);  // not applied to the outline target
    auto* outline = line->AddComponent<qb::PolygonCollider2D>();
    outline->SetPoints({{-3, 0.9f}, {0, 1.9f}, {3, 0.9f}, {3, 1.1f}, {0, 2.1f}, {-3, 1.1f}});
    drawing->clone = line;

    qb::GameObject* hive = Hive({-2.5f, 4.5f});
    std::vector<BeeController2*> bees;
    for (int id = 1; id <= 7; ++id)
        bees.push_back(Bee(hive, id));
    // Roles are assigned in the first frame, so they can be checked only after this step. The
    // constant orientations of bees 5 and 6 are checked after StartAttack.
    Step();  // first frames: roles
    EXPECT_TRUE(bees[0]->isException && bees[1]->isException);
    EXPECT_TRUE(bees[2]->isLineAttack && bees[3]->isLineAttack);
    for (int i : {4, 5, 6})
        EXPECT_FALSE(bees[i]->isException || bees[i]->isLineAttack) << "bee " << i + 1;
    for (BeeController2* bee : bees)
        bee->StartAttack();
    EXPECT_TRUE(bees[4]->isConstOrien && bees[4]->constOrrien == 1);
    EXPECT_TRUE(bees[5]->isConstOrien && bees[5]->constOrrien == 2);
    EXPECT_FALSE(bees[6]->isConstOrien);

    // Late enough for the first flight to be over, yet well inside the two seconds for which the
    // roles last.
    StepSeconds(0.9);  // past the first flight
    const Vec2 aboveDog = dog->transform().position().xy() + Vec2{0, 1};
    // Bee 1 heads for the fourth drawn vertex and bee 2 for the first. Bees 3 and 4 take the
    // outline point (0, 1.9) moved by the line's position, which gives (0.5, 1.9). If the 30
    // degree rotation were applied, it would be about (-0.45, 1.65). The rest aim one unit above
    // the dog.
    const Vec2 expected[] = {
        {1, 2},   {-3, 1}, Vec2{0.5f, 0} + Vec2{0, 1.9f}, Vec2{0.5f, 0} + Vec2{0, 1.9f}, aboveDog,
        aboveDog, aboveDog};
    for (size_t i = 0; i < bees.size(); ++i) {
        EXPECT_TRUE(bees[i]->_Flying);
        const Vec2 t = JointOf(bees[i])->target();
        EXPECT_NEAR(t.x, expected[i].x, 1e-4f) << "bee " << i + 1;
        EXPECT_NEAR(t.y, expected[i].y, 1e-4f) << "bee " << i + 1;
    }

    // 0.9 + 1.2 = 2.1 s since StartAttack, just past the limit.
    StepSeconds(1.2);  // the role timer ends 2 s (real time) after StartAttack
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(bees[i]->isException || bees[i]->isLineAttack) << "bee " << i + 1;
    }
    StepSeconds(0.4);  // recoils that started before have ended
    for (size_t i = 0; i < bees.size(); ++i) {
        // A recoiling bee has its joint switched off and tells nothing about whom it chases, so it
        // is passed over.
        if (!JointOf(bees[i])->enabled()) continue;
        // The expected point was read before the last 1.6 s, so the margin of 0.05 also has to
        // cover any small movement of the dog since then.
        const Vec2 t = JointOf(bees[i])->target();
        EXPECT_NEAR(t.x, aboveDog.x, 0.05f) << "bee " << i + 1 << " chases the dog";
        EXPECT_NEAR(t.y, aboveDog.y, 0.05f) << "bee " << i + 1 << " chases the dog";
    }
    EXPECT_TRUE(bees[4]->isConstOrien) << "constant orientation lasts";
}

TEST_F(BeeTest, RoleTimerEndsQuietlyWhenTheBeeIsGone) {
    Dog({0, -4});
    BeeController2* bee = Bee(Hive({0, 3}), 1);
    Step();
    bee->StartAttack();
    // The role timer is still pending here. The 2.5 s that follow carry the scene past its end,
    // where a timer that touched the destroyed bee without checking would fail.
    rt.DestroyImmediate(&bee->gameObject());
    StepSeconds(2.5);
    SUCCEED();
}

TEST_F(BeeTest, HeavyOnContactOnlyForLineVertexBeesInTheirRoleAndBeesFiveAndSix) {
    Dog({0, -4});
    qb::GameObject* wall = Block({5, 5}, {1, 1}, "Wall");
    qb::GameObject* hive = Hive({0, 3});
    const struct {
        int id;
        bool inRole;
        bool heavy;
    } cases[] = {{1, true, true},  {1, false, false}, {2, true, true},   {3, true, false},
                 {5, false, true}, {6, false, true},  {7, false, false}, {4, false, false}};
    for (const auto& c : cases) {
        BeeController2* bee = Bee(hive, c.id);
        // No frame has run to assign roles, so the flag is set by hand. This also allows a bee 1
        // whose role is over, which must stay light.
        bee->isException = c.inRole && (c.id == 1 || c.id == 2);
        bee->OnCollisionEnter2D(ContactWith(wall));
        // A heavy contact sets the mass to exactly 50 and the pull to 300. An ordinary one sets a
        // pull of 150 and a whole mass from 5 to 10, hence the comparison with floor.
        const float mass = BodyOf(bee)->mass();
        if (c.heavy) {
            EXPECT_EQ(mass, 50.0f) << "bee " << c.id;
            EXPECT_EQ(JointOf(bee)->maxForce(), 300.0f) << "bee " << c.id;
        } else {
            EXPECT_GE(mass, 5.0f) << "bee " << c.id;
            EXPECT_LE(mass, 10.0f) << "bee " << c.id;
            EXPECT_EQ(mass, std::floor(mass));
            EXPECT_EQ(JointOf(bee)->maxForce(), 150.0f) << "bee " << c.id;
        }
    }
}

TEST_F(BeeTest, ContactsInPreparationOrAfterAWinOnlySetMassPullAndOrientation) {
    DogController* dog = Dog({0, -4});
    dog->SetStates();
    qb::GameObject* hive = Hive({0, 3});
    // Phase 0 is the preparation and phase 1 a won game. Each gets a new bee, so that its contact
    // counts as the first one.
    for (int phase = 0; phase < 2; ++phase) {
        gcon->prepare = phase == 0;
        gcon->victory = phase == 1;
        BeeController2* bee = Bee(hive, 7);
        bee->orrientation = 1;
        bee->OnCollisionEnter2D(ContactWith(dog->hitboxDog.get()));
        EXPECT_EQ(JointOf(bee)->maxForce(), 150.0f);
        EXPECT_EQ(bee->orrientation, 2) << "a first contact with a new obstacle flips";
        EXPECT_TRUE(JointOf(bee)->enabled()) << "no recoil";
        EXPECT_TRUE(dog->alive) << "no sting";
        bee->OnCollisionStay2D(ContactWith(Block({5, 5}, {1, 1}, "Wall")));
        EXPECT_TRUE(JointOf(bee)->enabled()) << "no recoil from staying either";
    }
    // The same contact with both flags cleared now causes the recoil and the sting, which proves
    // that the flags held them back above and not the setup.
    gcon->prepare = false;
    gcon->victory = false;
    BeeController2* bee = Bee(hive, 7);
    bee->OnCollisionEnter2D(ContactWith(dog->hitboxDog.get()));
    EXPECT_FALSE(JointOf(bee)->enabled()) << "recoiling";
    EXPECT_FALSE(dog->alive) << "stung";
}

TEST_F(BeeTest, OrientationIsLearnedPerObstacleTag) {
    Dog({0, -4});
    qb::GameObject* wall = Block({5, 5}, {1, 1}, "Wall");
    qb::GameObject* block = Block({-5, 5}, {1, 1}, "Block");
    qb::GameObject* line = Block({-5, -5}, {1, 1}, "OnDraw");
    // Second contact farther from the target than the first: flips again; nearer: stays.
    for (bool fartherSecondTime : {true, false}) {
        // A new bee for each pass, because an orientation learned for a tag would carry over.
        BeeController2* bee = Bee(Hive({0, 3}), 7);
        JointOf(bee)->SetTarget({0, 0});
        bee->orrientation = 1;
        bee->transform().SetPosition(Vec2{1, 0});
        bee->OnCollisionEnter2D(ContactWith(wall));
        EXPECT_EQ(bee->orrientation, 2);
        EXPECT_EQ(bee->prevPosition, (Vec2{1, 0}));
        // The first contact was 1 unit from the target. At 2 units the flip to 2 made things
        // worse, so the bee turns back to 1; at 0.5 it helped, so 2 stays. Either result is then
        // kept for this tag.
        bee->transform().SetPosition(Vec2{fartherSecondTime ? 2.0f : 0.5f, 0});
        bee->OnCollisionEnter2D(ContactWith(wall));
        const int learned = fartherSecondTime ? 1 : 2;
        EXPECT_EQ(bee->orrientation, learned);
        EXPECT_TRUE(bee->foundOrientation);
        EXPECT_EQ(bee->prevPosition, (Vec2{0, 0}));
        // At 3 units the bee is farther away than at both earlier contacts, so one that was still
        // learning would flip here.
        bee->transform().SetPosition(Vec2{3, 0});
        bee->OnCollisionEnter2D(ContactWith(wall));
        EXPECT_EQ(bee->orrientation, learned) << "learned for this tag";
        bee->OnCollisionEnter2D(ContactWith(block));
        EXPECT_EQ(bee->orrientation, learned == 1 ? 2 : 1) << "a new tag starts over";
        EXPECT_FALSE(bee->foundOrientation);
        bee->OnCollisionEnter2D(ContactWith(line));
        EXPECT_TRUE(bee->orrientation == 1 || bee->orrientation == 2) << "random on the line";
    }
    // Bee 6 holds orientation 2 even on the line, where others get a random one. Five contacts are
    // made because a single even draw would match half the time, but five in a row only once in
    // 32.
    BeeController2* constant = Bee(Hive({0, 3}), 6);
    constant->StartAttack();
    for (int i = 0; i < 5; ++i) {
        constant->OnCollisionEnter2D(ContactWith(line));
        EXPECT_EQ(constant->orrientation, 2);
    }
}

TEST_F(BeeTest, ASpikeRightAfterTheLineDoesNotKillButTheNextOneDoes) {
    Dog({0, -4});
    qb::GameObject* line = Block({-5, -5}, {1, 1}, "OnDraw");
    qb::GameObject* spikes = Block({5, -5}, {1, 1}, "Spikes");
    BeeController2* bee = Bee(Hive({0, 3}), 7);
    // The bee remembers the tag of its last contact. After "OnDraw" the first spike only replaces
    // that tag with "Spikes", so the second spike no longer follows the line and kills.
    bee->OnCollisionEnter2D(ContactWith(line));
    bee->OnCollisionEnter2D(ContactWith(spikes));
    EXPECT_TRUE(bee->_alive);
    EXPECT_EQ(bee->currentColi, "Spikes");
    bee->OnCollisionEnter2D(ContactWith(spikes));
    EXPECT_FALSE(bee->_alive);
}

TEST_F(BeeTest, WaterDropsTheBeeAndDeadlyTriggersKillIt) {
    Dog({0, -4});
    qb::GameObject* hive = Hive({0, 3});
    BeeController2* bee = Bee(hive, 7);
    bee->StartAttack();
    // _Flying is set when the first flight ends, so the bee needs this time before losing the flag
    // can mean anything.
    StepSeconds(0.8);
    ASSERT_TRUE(bee->_Flying);
    const Vec2 target = JointOf(bee)->target();
    bee->OnTriggerEnter2D(*Block({5, 5}, {1, 1}, "Water", true)->GetComponent<qb::Collider2D>());
    EXPECT_FALSE(bee->_Flying);
    // The bee loses its speed and gains gravity, so it falls from rest wherever it met the water.
    EXPECT_EQ(BodyOf(bee)->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(BodyOf(bee)->gravityScale(), 1.0f);
    EXPECT_TRUE(JointOf(bee)->enabled()) << "the joint is left as it is";
    StepSeconds(0.2);
    EXPECT_EQ(JointOf(bee)->target(), target) << "no more steering";
    EXPECT_TRUE(bee->_alive);

    // A second bee is needed because the first is no longer flying. Death, unlike a drop, also
    // takes the body out of the simulation and swaps the bee's picture for the smoke.
    BeeController2* doomed = Bee(hive, 8);
    doomed->StartAttack();
    StepSeconds(0.8);
    doomed->OnTriggerEnter2D(*Block({5, 5}, {1, 1}, "Lava", true)->GetComponent<qb::Collider2D>());
    EXPECT_FALSE(doomed->_alive);
    EXPECT_FALSE(doomed->_Flying);
    EXPECT_FALSE(BodyOf(doomed)->simulated());
    EXPECT_FALSE(doomed->gameObject().GetComponent<qb::SpriteRenderer>()->enabled());
    EXPECT_FALSE(doomed->bee->activeSelf());
    ASSERT_TRUE(doomed->smoke->activeSelf());
    EXPECT_EQ(doomed->smoke->GetComponent<qb::RigAnimator>()->CurrentAnimationName(), "Smoke");
}

TEST_F(BeeTest, DeathOrDropDuringTheFirstFlightIsFlaggedFlyingAgainAfterIt) {
    Dog({0, -4});
    qb::GameObject* hive = Hive({0, 3});
    BeeController2* dead = Bee(hive, 7);
    BeeController2* dropped = Bee(hive, 8);
    dead->StartAttack();
    dropped->StartAttack();
    // Both bees are hit while the first flight is still under way. Its end comes within the next
    // 0.6 s and sets the flags again, so they alone do not tell a dead bee: the body that is not
    // simulated and the hidden picture do. The dropped bee likewise keeps its gravity.
    StepSeconds(0.2);
    dead->OnTriggerEnter2D(*Block({5, 5}, {1, 1}, "Lava", true)->GetComponent<qb::Collider2D>());
    dropped->OnTriggerEnter2D(
        *Block({5, 5}, {1, 1}, "Water", true)->GetComponent<qb::Collider2D>());
    StepSeconds(0.6);
    EXPECT_TRUE(dead->_Flying && dead->_alive);
    EXPECT_FALSE(BodyOf(dead)->simulated());
    EXPECT_FALSE(dead->bee->activeSelf());
    EXPECT_TRUE(dropped->_Flying);
    EXPECT_EQ(BodyOf(dropped)->gravityScale(), 1.0f);
}

// Recoil: the bee flies from its target along the line through both, r (1..2) units along
// the dominant axis; 0.2 s later it slides around the target by its orientation.
TEST_F(BeeTest, RecoilAwayFromTheTargetThenSlideByOrientation) {
    // Orientation 1 slides the bee clockwise around the target, 2 counter-clockwise and 0 not at
    // all. At 10 degrees the bee sits left of the target and slightly below, so clockwise means
    // straight up: (0, +1). At 40 degrees it sits nearer the diagonal and slides on both axes, up
    // and to the left: (-1, +1).
    const struct {
        float angle;  // of bee - target, from the left axis (degrees, signed)
        int orientation;
        int slideX;  // sign of the slide on x (0: none)
        int slideY;
    } cases[] = {
        {10, 1, 0, +1},    {-10, 2, 0, -1},  {40, 1, -1, +1},   {40, 2, +1, -1},
        {-40, 1, +1, +1},  {-40, 2, -1, -1}, {90, 1, -1, 0},    {-90, 1, +1, 0},
        {90, 2, +1, 0},    {130, 1, -1, -1}, {-130, 1, +1, -1}, {130, 2, +1, +1},
        {-130, 2, -1, +1}, {170, 1, 0, -1},  {-170, 2, 0, +1},  {60, 0, 0, 0},
    };
    Dog({0, -40});
    qb::GameObject* hive = Hive({0, 30});
    for (const auto& c : cases) {
        BeeController2* bee = Bee(hive, 7);
        Step();  // its first frame, which draws an orientation of its own
        qb::Rigidbody2D* body = BodyOf(bee);
        // Puts the body in motion by hand, as no attack was started. Without drag the recoil speed
        // holds until the slide, so the later difference in velocity is the slide alone.
        body->SetSimulated(true);
        body->SetDrag(0.0f);
        body->SetConstraints(qb::RigidbodyConstraints2D::FreezeRotation);
        const Vec2 target{0, 0};
        // (-1, 0) turned by the signed angle (negative angles point up).
        const Vec2 d = qb::Rotate({-1.5f, 0}, c.angle);
        bee->transform().SetPosition(target + d);
        JointOf(bee)->SetTarget(target);
        bee->orrientation = c.orientation;
        bee->StartSequence(bee->_bouncBack2(1, 2));
        EXPECT_FALSE(JointOf(bee)->enabled());
        const Vec2 v = body->velocity();
        const std::string what =
            "angle " + std::to_string(c.angle) + " o" + std::to_string(c.orientation);
        // A cross product of 0 only says that the velocity is parallel to the line; the positive
        // dot product rules out a flight towards the target.
        EXPECT_NEAR(Vec2::Cross(v, d), 0.0f, 1e-3f) << what << ": along the line";
        EXPECT_GT(Vec2::Dot(v, d), 0.0f) << what << ": away from the target";
        // The drawn r is the larger component and not the length. At 40 degrees that is x: with r
        // = 2 the velocity is about (-2, -1.68), which is longer than 2.
        const float axis =
            std::abs(c.angle) < 45 || std::abs(c.angle) > 135 ? std::abs(v.x) : std::abs(v.y);
        EXPECT_GE(axis, 1.0f - 1e-4f) << what;
        EXPECT_LE(axis, 2.0f + 1e-4f) << what;

        // Just past the slide at 0.2 s. The next wait brings the total to 0.32 s, by which time
        // the recoil is over and the joint pulls again.
        StepSeconds(0.21);
        const Vec2 slide = body->velocity() - v;
        for (auto [sign, delta] : {std::pair{c.slideX, slide.x}, std::pair{c.slideY, slide.y}}) {
            if (sign == 0) {
                EXPECT_NEAR(delta, 0.0f, 1e-3f) << what;
            } else {
                EXPECT_GE(delta * static_cast<float>(sign), 1.0f - 1e-3f) << what;
                EXPECT_LE(delta * static_cast<float>(sign), 5.0f + 1e-3f) << what;
            }
        }
        StepSeconds(0.11);
        EXPECT_TRUE(JointOf(bee)->enabled()) << what;
        // Removed so that it cannot collide with the next case's bee near the same spot.
        rt.DestroyImmediate(&bee->gameObject());
    }
}

TEST_F(BeeTest, ABeeOnItsTargetStaysStillInItsRecoil) {
    Dog({0, -40});
    BeeController2* bee = Bee(Hive({0, 30}), 7);
    Step();
    qb::Rigidbody2D* body = BodyOf(bee);
    body->SetSimulated(true);
    body->SetConstraints(qb::RigidbodyConstraints2D::FreezeRotation);
    // Neither offset gives a usable direction. The first has length 0, and the second squares to
    // 1e-40, below the smallest normal float of about 1.2e-38, so dividing by such a length could
    // produce infinity or NaN.
    for (const Vec2 offset : {Vec2{0, 0}, Vec2{0, 1e-20f}}) {
        bee->transform().SetPosition(offset);
        body->SetVelocity({0, 0});
        JointOf(bee)->SetTarget({0, 0});
        bee->orrientation = 1;
        bee->StartSequence(bee->_bouncBack2(1, 2));
        // Tested before each step, so a bad value is caught in the phase that made it, at the
        // launch or at the slide. The steps last long enough for the joint to be on again
        // afterwards.
        for (int i = 0; i < 17; ++i) {
            const Vec2 v = body->velocity();
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
            Step();
        }
        EXPECT_TRUE(std::isfinite(bee->transform().position().x));
        EXPECT_TRUE(JointOf(bee)->enabled());
    }
}

TEST_F(BeeTest, ExplosionPushGrowsWithDistanceFromTheBee) {
    gcon->playing = false;
    BeeController2* bee = Bee(Hive({0, 0}), 7);
    bee->forceExplode = 2.0f;
    bee->force = 50.0f;
    std::vector<qb::Rigidbody2D*> bodies;
    // With a radius of 2, the crates at 0, 1 and 1.5 are within reach and the one at 3 is not.
    // Equal masses and no gravity make each crate's speed a direct measure of its push.
    for (float x : {0.0f, 1.0f, 1.5f, 3.0f}) {
        qb::GameObject* crate = Block({x, 0}, {0.2f, 0.2f}, "Block");
        auto* body = crate->AddComponent<qb::Rigidbody2D>();
        body->SetGravityScale(0.0f);
        body->SetMass(1.0f);
        bodies.push_back(body);
    }
    Step();
    bee->_dying();
    Step();
    EXPECT_EQ(bodies[0]->velocity(), (Vec2{0, 0})) << "no push at the bee's own position";
    EXPECT_GT(bodies[1]->velocity().x, 0.0f);
    // The push is proportional to distance, so the crate at 1.5 leaves 1.5 times as fast as the
    // one at 1. At distance 0 this comes to no push.
    EXPECT_NEAR(bodies[2]->velocity().x / bodies[1]->velocity().x, 1.5f, 1e-3f);
    EXPECT_EQ(bodies[3]->velocity(), (Vec2{0, 0})) << "outside the radius";
}

}  // namespace

namespace chartest {
namespace {

TEST_F(CharacterScene, EveryBeeOfAHiveLeavesEvenWhenAReleasedOneLeavesTheHive) {
    Dog({2.0f, -4.0f});
    qb::GameObject* hive = Hive({-2.0f, 2.0f});
    std::vector<BeeController2*> bees;
    for (int id = 1; id <= 3; ++id)
        bees.push_back(Bee(hive, id));
    Step();
    // The release is still under way when the next statement changes the hive. Walking the live
    // list of children by index would then skip a bee, as the others move up one place.
    qb::RunAsync(GameController::StartAttackAsync(hive));
    // The first bee is carried out of the hive (a teleport detaches what enters it).
    bees[0]->transform().SetParent(nullptr, true);
    StepSeconds(1.0);
    // Exactly 1 rules out a bee that was missed as well as one that was started twice.
    for (const BeeController2* bee : bees)
        EXPECT_EQ(bee->attackStarts(), 1) << bee->_idBee;
}

}  // namespace
}  // namespace chartest
