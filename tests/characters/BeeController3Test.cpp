// The second bee variant is dormant in the game; these tests start it directly.
#include <memory>

#include "CharacterScene.h"
#include "characters/BeeController3.h"
#include "platform/physics/Collision2D.h"
#include "platform/sdk/DesktopJavaBridge.h"
#include "platform/storage/MemoryStore.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"

using chartest::CharacterScene;
using qb::Vec2;

namespace {

// Builds a Bee3 under a hive, starts its attack or calls its contact handlers by hand, and reads
// the results from its public fields and its Rigidbody2D. Dogs come from the scene's Dog(), which
// enters them in gcon->targets. The expected speeds and drift limits rest on the two gcon values
// set in SetUp, so changing either one shifts the numbers below. Several tests never step the
// runtime and so see what a call does at once; the others step to let sequences and physics run.
class Bee3Test : public CharacterScene {
  protected:
    void SetUp() override {
        // Must come first: the base creates gcon, which the next lines write to.
        CharacterScene::SetUp();
        gcon->_BeeSpeed = 500.0f;
        gcon->sizeDog = 1.0f;
    }
    BeeController3* Bee3(qb::GameObject* hive, int id, int inBox) {
        rt.BeginBuild();
        qb::GameObject* go = rt.CreateObject("Bee3", &hive->transform());
        go->tag = "Enemies";
        go->layer = qb::Layers::NameToLayer("Bees");
        auto* body = go->AddComponent<qb::Rigidbody2D>();
        body->SetGravityScale(0.0f);
        go->AddComponent<qb::CircleCollider2D>()->SetRadius(0.15f);
        auto* bee = go->AddComponent<BeeController3>();
        bee->tagHit = "OnDraw,Darwing,Dogs,Wall";
        bee->tagDrown = "Water";
        bee->tagDie = "Lava";
        bee->_idBee = id;
        bee->_idInBox = inBox;
        // The bee waits in the hive outside the simulation; the first test checks that StartAttack
        // leaves this as it is and the next step turns it on.
        body->SetSimulated(false);
        rt.EndBuild();
        return bee;
    }
    qb::Rigidbody2D* BodyOf(BeeController3* bee) {
        return bee->gameObject().GetComponent<qb::Rigidbody2D>();
    }
    // Fills in the collider and the object and leaves the rest of the contact at its defaults, so
    // a handler can be called with no physical touch. The other object must not be null.
    qb::Collision2D ContactWith(qb::GameObject* other) {
        qb::Collision2D c;
        c.collider = other->GetComponent<qb::Collider2D>();
        c.gameObject = other;
        return c;
    }
};

TEST_F(Bee3Test, TheFirstBeeOfAHiveLeavesAtOnceAndFliesAtItsDog) {
    DogController* dog = Dog({3, -4});
    BeeController3* bee = Bee3(Hive({-3, 3}), 2, 0);
    Step();  // the bee has had its first frame long before the attack
    bee->StartAttack();
    EXPECT_EQ(bee->waitTime, 0.0f);
    EXPECT_FALSE(BodyOf(bee)->simulated());
    Step();
    EXPECT_TRUE(BodyOf(bee)->simulated()) << "simulated at the first physics step";
    StepSeconds(0.06);
    ASSERT_TRUE(bee->_Flying);
    Step();
    const Vec2 v = BodyOf(bee)->velocity();
    // From (-3, 3) to (3, -4) this is about (6, -7). A positive dot product asks for less than 90
    // degrees off that line, not for exact aim.
    const Vec2 toDog = (dog->transform().position() - bee->transform().position()).xy();
    EXPECT_GT(Vec2::Dot(v, toDog), 0.0f) << "towards the dog";
    EXPECT_GT(bee->transform().localScale().x, 0.0f) << "the dog is to the right";
}

TEST_F(Bee3Test, NearestDogWinsAndTheEarlierOneOnATie) {
    DogController* a = Dog({-2, 0});
    DogController* b = Dog({2, 0});
    DogController* c = Dog({0, -5});
    BeeController3* bee = Bee3(Hive({0, 0}), 1, 0);
    // From (0, 0) both a and b are 2 away and c is 5 away.
    bee->_CheckNearestTarget();
    EXPECT_EQ(bee->Target.get(), &a->gameObject()) << "a tie goes to the earlier dog";
    bee->transform().SetPosition(Vec2{1.5f, 0});
    bee->_CheckNearestTarget();
    EXPECT_EQ(bee->Target.get(), &b->gameObject());
    // Here c is about 1.1 away and b about 4.3, yet b stays the target until the recoil has run
    // out.
    bee->transform().SetPosition(Vec2{0.5f, -4});
    // The choice is made again when a recoil ends.
    bee->StartSequence(bee->_bouncBack());
    EXPECT_EQ(bee->Target.get(), &b->gameObject());
    StepSeconds(0.32);
    EXPECT_EQ(bee->Target.get(), &c->gameObject());
}

TEST_F(Bee3Test, OneRecoilAtATimeFromContactsThatStay) {
    Dog({0, -4});
    // Stands far from the bee, so the contacts come from the direct calls below.
    qb::GameObject* wall = Block({5, 5}, {1, 1}, "Wall");
    BeeController3* bee = Bee3(Hive({0, 3}), 7, 2);
    BodyOf(bee)->SetSimulated(true);
    bee->curSpeed = 500.0f;
    bee->_CheckNearestTarget();
    bee->OnCollisionStay2D(ContactWith(wall));
    EXPECT_TRUE(bee->_bouncing);
    const Vec2 v = BodyOf(bee)->velocity();
    bee->OnCollisionStay2D(ContactWith(wall));
    EXPECT_EQ(BodyOf(bee)->velocity(), v) << "no second recoil while one runs";
    bee->OnCollisionEnter2D(ContactWith(wall));
    EXPECT_NE(BodyOf(bee)->velocity(), v) << "a new contact starts one";
    bee->OnTriggerEnter2D(*Block({9, 9}, {1, 1}, "OutSide", true)->GetComponent<qb::Collider2D>());
    EXPECT_FALSE(bee->_bouncing) << "\"OutSide\" ends the recoil";
}

TEST_F(Bee3Test, SidewaysDriftGrowsForLaterBeesAndFallsBackPastTwentyDogSizes) {
    Dog({0, -4});
    BeeController3* early = Bee3(Hive({0, 3}), 4, 3);
    early->StartAttack();
    EXPECT_FALSE(early->runLeft || early->runRight) << "no drift before bee 5";
    int drifting = 0;
    for (int i = 0; i < 12; ++i) {
        BeeController3* bee = Bee3(Hive({0, 3}), 5 + i, 4);
        bee->StartAttack();
        drifting += bee->runLeft || bee->runRight;
        EXPECT_FALSE(bee->runLeft && bee->runRight);
    }
    EXPECT_GT(drifting, 0);

    BeeController3* bee = Bee3(Hive({0, 3}), 6, 5);
    bee->runRight = true;
    bee->runLeft = false;
    std::vector<float> drift;
    // Four recoils are enough even at the smallest steps: 10, 20, 30, then 0, since the reset
    // needs a value above 20.
    for (int i = 0; i < 4; ++i) {
        // dirChange is updated while the sequence is being started, so it can be read with no step
        // between.
        bee->StartSequence(bee->_bouncBack());
        drift.push_back(bee->dirChange);
    }
    // 10..20 per recoil up to 20 x sizeDog, then back to 0.
    EXPECT_GE(drift[0], 10.0f);
    EXPECT_LE(drift[0], 20.0f);
    int reset = -1;
    for (size_t i = 1; i < drift.size(); ++i) {
        if (drift[i] == 0.0f) {
            reset = static_cast<int>(i);
            break;
        }
        EXPECT_GT(drift[i], drift[i - 1]);
    }
    // Stops here if no reset came, as -1 would give a bad index below.
    ASSERT_GT(reset, 0);
    EXPECT_GT(drift[static_cast<size_t>(reset) - 1], 20.0f);
}

TEST_F(Bee3Test, FirstBeeFliesFasterAndLevelOneHalvesEveryone) {
    Dog({0, -4});
    qb::GameObject* hive = Hive({0, 3});
    BeeController3* first = Bee3(hive, 1, 0);
    BeeController3* other = Bee3(hive, 2, 1);
    first->StartAttack();
    other->StartAttack();
    // 625 is 500 x 1.25; the second bee keeps the plain 500.
    EXPECT_FLOAT_EQ(first->curSpeed, 625.0f);
    EXPECT_FLOAT_EQ(other->curSpeed, 500.0f);

    // A progress store whose selected level is 1.
    auto services =
        std::make_unique<PrefServices>(std::make_unique<qb::MemoryStore>(),
                                       std::make_unique<qb::DesktopJavaBridge>(rt.dispatcher()));
    rt.AddSystem(std::move(services));
    rt.BeginBuild();
    auto* pref = rt.CreateObject("Managers")->AddComponent<PrefManager>();
    rt.EndBuild();
    ASSERT_EQ(PrefManager::pref, pref);
    pref->SetSelectedLevel(1);
    // A new StartAttack works the speed out again: 625 / 2 and 500 / 2.
    first->StartAttack();
    other->StartAttack();
    EXPECT_FLOAT_EQ(first->curSpeed, 312.5f);
    EXPECT_FLOAT_EQ(other->curSpeed, 250.0f);
    pref->SetSelectedLevel(2);
    // Back from 250 to 500: the halving belongs to the level and does not pile up.
    other->StartAttack();
    EXPECT_FLOAT_EQ(other->curSpeed, 500.0f);
}

TEST_F(Bee3Test, StingsDogsAndDiesOnSpikesLikeTheAttackingBee) {
    DogController* dog = Dog({0, -4});
    dog->SetStates();
    BeeController3* bee = Bee3(Hive({0, 3}), 7, 0);
    gcon->prepare = true;
    // The hitbox child carries the collider, so the contact names it and not the dog's root
    // object.
    bee->OnCollisionEnter2D(ContactWith(dog->hitboxDog.get()));
    EXPECT_TRUE(dog->alive) << "nothing during preparation";
    gcon->prepare = false;
    bee->OnCollisionEnter2D(ContactWith(dog->hitboxDog.get()));
    EXPECT_FALSE(dog->alive);
    // "Spikes" is in none of the three tag lists that Bee3() fills in.
    bee->OnCollisionEnter2D(ContactWith(Block({9, 9}, {1, 1}, "Spikes")));
    EXPECT_FALSE(bee->_alive);
    EXPECT_FALSE(BodyOf(bee)->simulated());
}

}  // namespace
