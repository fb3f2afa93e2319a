/*
 * Puts a dog into a small simulated level and checks how it dies, watches bees, swims and changes
 * its face. A test builds blocks, bees and dogs with the CharacterScene fixture, then either steps
 * the scene until physics brings a contact or calls the dog's collision and trigger handlers
 * directly. Time is counted in steps of 0.02 s, and results are read from the dog's fields and the
 * level controller's playing flag. One scene serves a whole test, so loops over several cases
 * destroy their dog at the end of each round.
 */
#include <cmath>

#include "CharacterScene.h"
#include "platform/physics/Collision2D.h"

using chartest::CharacterScene;
using qb::Vec2;
using qb::Vec3;

namespace {

class DogTest : public CharacterScene {
  protected:
    /// A dog standing on the ground at the attack start.
    DogController* LooseDog(Vec2 at = {0, 0}) {
        // One unit high and centred half a unit below `at`, the wall has its top at the dog's
        // feet.
        Block(at + Vec2{0, -0.5f}, {12, 1}, "Wall");
        DogController* dog = Dog(at);
        dog->SetStates();
        Step(10);
        return dog;
    }
    /// Seconds until the level controller hears of the loss (playing turns false).
    double SecondsToLoss(double limit = 2.0) {
        // Steps before it looks, so the smallest result is 0.02, even if playing was already false
        // at the call. A limit of 2.0 gives 100 steps.
        for (int i = 1; i <= static_cast<int>(limit / 0.02); ++i) {
            Step();
            if (!gcon->playing) return i * 0.02;
        }
        // No loss within the limit; -1 cannot be mistaken for a time, and the win test expects
        // exactly this value.
        return -1;
    }
    std::string Animation(DogController* dog) { return dog->skeleton->CurrentAnimationName(0); }
};

TEST_F(DogTest, DeathsReportTheLossAQuarterSecondLaterAndHalfASecondAfterASting) {
    enum class Cause { Sting, Spikes, Poison, Deadly };
    const struct {
        Cause cause;
        StateDog first;
        // Seconds from the hit itself, not from the later face change.
        double loss;
    } cases[] = {{Cause::Sting, StateDog::BeHit, 0.5},
                 {Cause::Spikes, StateDog::Die, 0.25},
                 {Cause::Poison, StateDog::DiePoi, 0.25},
                 {Cause::Deadly, StateDog::Die, 0.25}};
    for (const auto& c : cases) {
        // The previous case ended with playing false; left so, SecondsToLoss would report 0.02 at
        // once.
        gcon->playing = true;
        DogController* dog = LooseDog();
        switch (c.cause) {
            case Cause::Sting:
                dog->CheckHit();
                dog->CheckHit();  // a second bee changes nothing
                break;
            case Cause::Spikes: {
                qb::Collision2D hit;
                // The block lies far from the dog, so the hit comes from the direct handler call
                // below and not from a physics contact.
                hit.collider = Block({9, 9}, {1, 1}, "Spikes")->GetComponent<qb::Collider2D>();
                dog->OnCollisionEnter2D(hit);
                break;
            }
            case Cause::Poison:
                dog->OnTriggerEnter2D(
                    *Block({9, 9}, {1, 1}, "PoiWater", true)->GetComponent<qb::Collider2D>());
                break;
            case Cause::Deadly:
                dog->OnTriggerEnter2D(
                    *Block({9, 9}, {1, 1}, "Lazer", true)->GetComponent<qb::Collider2D>());
                break;
        }
        EXPECT_FALSE(dog->alive);
        EXPECT_TRUE(dog->behit);
        // A sting sets behit but leaves bedie false; the other three causes set both.
        EXPECT_EQ(dog->bedie, c.cause != Cause::Sting);
        EXPECT_EQ(dog->currentState, c.first);
        if (c.cause == Cause::Sting) {
            // 0.26 s is 13 steps, enough for BeHit to give way to DieHit. Of the 0.5 s until the
            // loss, 0.24 s then remain, which is what the next measurement expects.
            StepSeconds(0.26);
            EXPECT_EQ(dog->currentState, StateDog::DieHit);
            EXPECT_NEAR(SecondsToLoss(), 0.24, 0.021);
        } else {
            // The tolerance of 0.021 is just over one step, so a loss reported one step early or
            // late still passes.
            EXPECT_NEAR(SecondsToLoss(), c.loss, 0.021);
        }
        // The next case must start without this dog and with an empty target list. The ground and
        // hazard blocks stay in the scene.
        rt.DestroyImmediate(&dog->gameObject());
        gcon->targets.clear();
    }
}

TEST_F(DogTest, AWinBeforeTheLossCallKeepsTheLevelWon) {
    for (bool sting : {true, false}) {
        gcon->playing = true;
        DogController* dog = LooseDog();
        if (sting) {
            dog->CheckHit();
        } else {
            dog->OnTriggerEnter2D(
                *Block({9, 9}, {1, 1}, "Lava", true)->GetComponent<qb::Collider2D>());
        }
        // Both waits end 0.2 s before the loss is due: 0.3 of 0.5 s after a sting, 0.05 of 0.25 s
        // after lava. The sting wait also runs past the change to DieHit, so the later part of
        // that sequence is the one stopped.
        StepSeconds(sting ? 0.3 : 0.05);
        // What the level controller does to each dog at a win: its sequences stop.
        dog->StopAllSequences();
        // Watches for 50 steps, far longer than the 0.2 s the loss would still have needed.
        EXPECT_EQ(SecondsToLoss(1.0), -1) << (sting ? "sting" : "lava");
        rt.DestroyImmediate(&dog->gameObject());
        gcon->targets.clear();
    }
}

TEST_F(DogTest, AStungDogIgnoresSpikesPoisonAndWater) {
    DogController* dog = LooseDog();
    dog->CheckHit();
    qb::Collision2D spikes;
    spikes.collider = Block({9, 9}, {1, 1}, "Spikes")->GetComponent<qb::Collider2D>();
    dog->OnCollisionEnter2D(spikes);
    dog->OnTriggerEnter2D(*Block({9, 9}, {1, 1}, "Lava", true)->GetComponent<qb::Collider2D>());
    // Water reaches the dog through setDrowning, so the third hazard is tried without a pool.
    dog->setDrowning(true);
    EXPECT_FALSE(dog->bedie);
    EXPECT_FALSE(dog->swiming);
    EXPECT_EQ(dog->currentState, StateDog::BeHit);
    // The sting's own sequence must still run on to DieHit; the ignored hits may not have stopped
    // or restarted it.
    StepSeconds(0.26);
    EXPECT_EQ(dog->currentState, StateDog::DieHit);
}

TEST_F(DogTest, SpikesFreezeTheDogWherePoisonLetsItSink) {
    // Real physics: one dog falls on spikes, the other into a poison pool.
    Block({-3, -2}, {2, 0.4f}, "Spikes");
    Block({3, -2.5f}, {2, 1}, "PoiWater", true);
    DogController* spiked = Dog({-3, 0});
    DogController* poisoned = Dog({3, 0});
    spiked->SetStates();
    poisoned->SetStates();
    // Ends when both dogs are dead, at most 100 steps (2 s) later, so a dog that misses its hazard
    // fails the test instead of hanging it.
    for (int i = 0; i < 100 && (spiked->alive || poisoned->alive); ++i)
        Step();
    ASSERT_FALSE(spiked->alive);
    ASSERT_FALSE(poisoned->alive);
    EXPECT_EQ(spiked->currentState, StateDog::Die);
    EXPECT_EQ(poisoned->currentState, StateDog::DiePoi);
    // Taken after both deaths, so the next 10 steps show movement after death and nothing of the
    // fall before it.
    const Vec3 spikedAt = spiked->transform().position();
    const Vec3 poisonedAt = poisoned->transform().position();
    Step(10);
    EXPECT_EQ(spiked->transform().position(), spikedAt) << "frozen where it died";
    EXPECT_LT(poisoned->transform().position().y, poisonedAt.y - 0.05f) << "still sinking";
    // The poison death hides the normal skeleton and shows diePoison in its place.
    EXPECT_FALSE(poisoned->skeleton->gameObject().activeSelf());
    EXPECT_TRUE(poisoned->diePoison->gameObject().activeSelf());
}

TEST_F(DogTest, ABeeComingCloseMakesTheDogLookAndAFarOneCalmsIt) {
    DogController* dog = LooseDog();
    const Vec2 at = dog->transform().position().xy();
    // The zone is a circle of 3.6 around (0, -1) from the dog's feet; near means closer
    // than twice the sprite's width (3.3) to the feet: from above is near, from the side far.
    qb::GameObject* near = Intruder(at + Vec2{0, 5});
    // Both bees start outside the zone, each about 6 from its centre, because the dog reacts to an
    // entry and not to a bee that is merely present.
    qb::GameObject* far = Intruder(at + Vec2{6, 0.2f});
    Step();
    near->transform().SetPosition(at + Vec2{0, 2.6f});
    Step();
    EXPECT_TRUE(dog->enemieNear);
    EXPECT_EQ(dog->currentState, StateDog::NearEnemies);
    EXPECT_EQ(Animation(dog), "Sur");
    EXPECT_TRUE(dog->eyeHole->activeSelf());
    EXPECT_TRUE(dog->eyeFollowing);
    EXPECT_EQ(dog->eyeHole->GetComponent<qb::SpriteRenderer>()->sprite, "dog/skin1/eyehole.svg");

    // Now about 3.51 from the feet, more than 3.3, so this entry counts as far. The latest entry
    // decides, although the first bee still hovers 2.6 above the feet.
    far->transform().SetPosition(at + Vec2{3.5f, 0.2f});
    Step();
    EXPECT_FALSE(dog->enemieNear);
    EXPECT_EQ(dog->currentState, StateDog::Idle) << "even with another bee close";
    EXPECT_FALSE(dog->eyeHole->activeSelf());
    EXPECT_FALSE(dog->eyeFollowing);
}

TEST_F(DogTest, PupilsAimWhereTheNearestBeeWasAtTheLastZoneEntry) {
    DogController* dog = LooseDog();
    const Vec2 at = dog->transform().position().xy();
    qb::GameObject* bee = Intruder(at + Vec2{0, 5});
    qb::GameObject* other = Intruder(at + Vec2{-8, 4});
    Step();
    // About 2.6 from the zone's centre and 1.8 from the feet: an entry, and a near one.
    bee->transform().SetPosition(at + Vec2{1.2f, 1.3f});
    Step();
    ASSERT_EQ(dog->currentState, StateDog::NearEnemies);
    EXPECT_EQ(dog->beeTarget, bee->transform().position());
    const Vec3 aim = bee->transform().position();
    // The mirrored spot is just as deep in the zone, so there is no new entry and beeTarget must
    // keep the old place. The other bee stays outside throughout.
    bee->transform().SetPosition(at + Vec2{-1.2f, 1.3f});  // moves on inside the zone
    other->transform().SetPosition(at + Vec2{-8, 5});
    const Vec3 before = dog->eyeL->transform().position();
    Step();
    const float moved = Vec3::Distance(dog->eyeL->transform().position(), before);
    // Without this a pupil that never moves would pass the speed limit below.
    EXPECT_GT(moved, 0.0f);
    EXPECT_LE(moved, 0.02f + 1e-5f) << "one world unit per second";
    // 0.4 s at one unit per second is ample for a pupil that may stray just 0.05 from its centre,
    // so both have come to rest.
    Step(20);
    for (auto [pupil, rest] : {std::pair{dog->eyeL.get(), dog->middleEyeL.get()},
                               std::pair{dog->eyeR.get(), dog->middleEyeR.get()}}) {
        const Vec3 center = rest->transform().position();
        const Vec3 toBee = aim - center;
        // Scales the way to the bee down to length limit1. For a bee 2 units away the factor is
        // 0.05 / 2 = 0.025, which leaves a step of 0.05 in the bee's direction.
        const Vec3 goal = center + toBee * (dog->limit1 / toBee.Length());
        EXPECT_NEAR(Vec3::Distance(pupil->transform().position(), goal), 0.0f, 1e-4f)
            << pupil->name << " rests towards the bee's old place";
    }
    // The goal above is computed from limit1 itself and would follow any change to it, so its
    // value is pinned here.
    EXPECT_FLOAT_EQ(dog->limit1, 0.05f);
}

TEST_F(DogTest, SwimmingIgnoresBeesAndLeavingTheWaterDependsOnThem) {
    for (bool beeNear : {false, true}) {
        // The floor's top is at -3, where the pool begins; the pool reaches up to -1, so the dog
        // falls into water and cannot drop out below.
        Block({0, -3.5f}, {6, 1}, "Wall");
        qb::GameObject* pool = Block({0, -2}, {6, 2}, "Water", true);
        DogController* dog = Dog({0, 0});
        dog->SetStates();
        for (int i = 0; i < 100 && !dog->swiming; ++i)
            Step();
        ASSERT_TRUE(dog->swiming);
        EXPECT_EQ(dog->currentState, StateDog::Drowning);
        EXPECT_EQ(Animation(dog), "Drown");
        qb::GameObject* bee = Intruder({0, 6});
        Step();
        // 1.5 above the feet would be a near entry for a dog on dry ground.
        bee->transform().SetPosition(dog->transform().position().xy() + Vec2{0, 1.5f});
        Step();
        EXPECT_EQ(dog->currentState, StateDog::Drowning) << "no bee reactions while swimming";
        // Set by hand because the swimming dog ignored the bee; this way both outcomes of leaving
        // the water can be tried.
        dog->enemieNear = beeNear;
        // Removing the pool ends the contact with the water while the dog stays where it is.
        rt.DestroyImmediate(pool);
        Step();
        EXPECT_FALSE(dog->swiming);
        // swiming ends either way, but the state returns to Idle only when enemieNear is false.
        EXPECT_EQ(dog->currentState, beeNear ? StateDog::Drowning : StateDog::Idle);
        rt.DestroyImmediate(&dog->gameObject());
        rt.DestroyImmediate(bee);
        gcon->targets.clear();
    }
}

TEST_F(DogTest, SkinEightLooksOutOfTheMaskWithItsLeftEye) {
    for (int skin : {8, 3}) {
        // Must be set before Dog() is called: no step follows, so mask, scale and sprites have to
        // be right as soon as the dog exists.
        gcon->DogSkin = skin;
        DogController* dog = Dog({0, 0});
        const auto* left = dog->eyeL->GetComponent<qb::SpriteRenderer>();
        EXPECT_EQ(left->maskInteraction, skin == 8 ? qb::SpriteMaskInteraction::VisibleOutsideMask
                                                   : qb::SpriteMaskInteraction::VisibleInsideMask);
        const float scale = skin == 8 ? 0.8f : 1.0f;
        EXPECT_EQ(dog->middleEyeL->transform().localScale(), (Vec3{scale, scale, 0}));
        EXPECT_EQ(dog->eyeL->transform().localPosition(), (Vec3{-0.5f, 0, 0}));
        EXPECT_EQ(dog->eyeHole->transform().localPosition(), (Vec3{-0.015f, 5.86f, 0}));
        EXPECT_EQ(dog->skeleton->skeletonData, "dog_skin" + std::to_string(skin) + ".json");
        EXPECT_EQ(dog->face->GetComponent<qb::SpriteRenderer>()->sprite,
                  "dog/skin" + std::to_string(skin) + "/portrait.svg");
        rt.DestroyImmediate(&dog->gameObject());
    }
}

TEST_F(DogTest, FaceChangesReloadOnlyForANewState) {
    DogController* dog = Dog({0, 0});
    ASSERT_EQ(Animation(dog), "idle");
    Step(20);
    const double played = dog->skeleton->GetCurrent(0)->trackTime();
    // The animation must be well under way, or a restart could not be told from a clip that played
    // on.
    ASSERT_GT(played, 0.3);
    faces->ChangeDFace(dog, StateDog::Idle, false);
    EXPECT_GE(dog->skeleton->GetCurrent(0)->trackTime(), played) << "a repeat does nothing";
    // The last argument forces the reload although the state is still Idle.
    faces->ChangeDFace(dog, StateDog::Idle, true);
    EXPECT_LT(dog->skeleton->GetCurrent(0)->trackTime(), 0.05) << "a first change reloads";

    // Poisoned, then dressed for the win: the body comes back with "win".
    faces->ChangeDFace(dog, StateDog::DiePoi, false);
    EXPECT_FALSE(dog->skeleton->gameObject().activeSelf());
    EXPECT_EQ(dog->diePoison->CurrentAnimationName(0), "Smoke");
    faces->ChangeDFace(dog, StateDog::Win, false);
    EXPECT_TRUE(dog->skeleton->gameObject().activeSelf());
    EXPECT_FALSE(dog->diePoison->gameObject().activeSelf());
    EXPECT_EQ(Animation(dog), "win");

    const struct {
        StateDog state;
        const char* animation;
    } table[] = {{StateDog::NearEnemies, "Sur"}, {StateDog::BeHit, "Hurt 1"},
                 {StateDog::Die, "Die"},         {StateDog::DieHit, "Hurt 2"},
                 {StateDog::Drowning, "Drown"},  {StateDog::Victory, ""},
                 {StateDog::None, ""},           {StateDog::Idle, "idle"}};
    // Each row differs from the state before it, so every change is a real one. BeHit right after
    // NearEnemies also shows that the eyes are switched off again, and Victory and None leave no
    // animation on the track.
    for (const auto& row : table) {
        faces->ChangeDFace(dog, row.state, false);
        EXPECT_EQ(Animation(dog), row.animation) << static_cast<int>(row.state);
        const bool eyes = row.state == StateDog::NearEnemies;
        EXPECT_EQ(dog->eyeHole->activeSelf(), eyes) << static_cast<int>(row.state);
        EXPECT_EQ(dog->eyeFollowing, eyes) << static_cast<int>(row.state);
    }
}

}  // namespace
