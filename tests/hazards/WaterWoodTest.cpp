/*
 * Checks water that lifts bodies and wood that burns, each on a small scene of its own. The water
 * tests drop boxes into a trigger pool and read both the lift the water last worked out and the
 * motion that follows from it. The wood tests put a lava trigger on a plank and follow its mass,
 * picture, flame and collider through the burning. Both parts obey the playing flag, and both
 * depend on the order of physics steps, so the step counts matter.
 */
#include "HazardScene.h"
#include "hazards/WaterFloating.h"
#include "hazards/WoodController.h"
#include "platform/render/SpriteRenderer.h"

namespace hazardtest {
namespace {

class WaterTest : public HazardScene {
  protected:
    WaterFloating* water = nullptr;

    void SetUp() override {
        HazardScene::SetUp();
        // The pool reaches from y = -5 to y = 1, above the surface at 0, so a body bobbing a
        // little over the surface is still inside the trigger.
        qb::GameObject* pool = Box("Water", {0.0f, -2.0f}, {6.0f, 6.0f}, true);
        water = pool->AddComponent<WaterFloating>();
        water->waterLevel = 0.0f;
        // One string lists several tags, separated by commas; the tests use both of them.
        water->FloatingObjsTag = "Block,Float";
    }
    /// A 0.5 x 0.5 box of mass 1 with the tag, at rest at height y.
    qb::Rigidbody2D* Floater(const std::string& tag, float y, float gravityScale) {
        auto* body =
            Box(tag, {0.0f, y}, {0.5f, 0.5f}, false, 1.0f)->GetComponent<qb::Rigidbody2D>();
        body->SetGravityScale(gravityScale);
        return body;
    }
};

TEST_F(WaterTest, LiftIsMinusGAtTheSurfaceAndVanishesAtFloatHeight) {
    struct Case {
        float y;
        float forceFactor;
    };
    // Bodies without gravity: only the lift moves them. The first step reports the
    // entry, the second the stay that computes the lift, the third applies it.
    for (const Case c : {Case{0.0f, 1.0f}, Case{-1.0f, 1.5f}, Case{1.0f, 0.5f}}) {
        SCOPED_TRACE(c.y);
        qb::Rigidbody2D* body = Floater("Float", c.y, 0.0f);
        Step(2);
        EXPECT_FLOAT_EQ(water->forceFactor, c.forceFactor);
        EXPECT_NEAR(water->uplift.y, 9.81f * c.forceFactor, 1e-4f);
        EXPECT_FLOAT_EQ(water->uplift.x, 0.0f);
        Step(1);
        // For the body at -1 this is 9.81 x 1.5 x 0.02, about 0.294 units/s after one step of
        // lift.
        EXPECT_NEAR(body->velocity().y, 9.81f * c.forceFactor * 0.02f, 1e-4f) << "F/m dt";
        // The water keeps the values of the body it handled last, so each body has to be gone
        // before the next one is measured.
        rt.Destroy(&body->gameObject());
        Step(1);
    }
    qb::Rigidbody2D* high = Floater("Float", water->floatHeight, 0.0f);
    Step(3);
    EXPECT_FLOAT_EQ(high->velocity().y, 0.0f) << "no lift at waterLevel + floatHeight";
}

TEST_F(WaterTest, VerticalSpeedDampsTheLiftAndTheOffsetTurnsWithTheObject) {
    qb::Rigidbody2D* body = Floater("Float", 0.0f, 0.0f);
    body->SetVelocity({0.0f, -2.0f});
    water->buoyancyCentreOffset = {0.4f, 0.0f, 0.0f};
    // A quarter turn takes the offset from (0.4, 0) to (0, 0.4), so the lift acts above the body's
    // centre and not beside it.
    body->transform().SetRotation(90.0f);
    Step(2);
    EXPECT_NEAR(water->actionPoint.x, 0.0f, 1e-5f);
    EXPECT_NEAR(water->actionPoint.y - body->transform().position().y, 0.4f, 1e-4f);
    // The factor is read back instead of assumed to be 1, because the raised action point and the
    // body's own movement have changed it.
    const float factor = water->forceFactor;
    // Sinking at 2 units/s with a damping of 0.05 adds 0.1 to the factor; a rising body would lose
    // lift in the same way.
    EXPECT_NEAR(water->uplift.y, 9.81f * (factor + 2.0f * 0.05f), 1e-3f);
}

TEST_F(WaterTest, ListedObjectsFloatUpToTheSurfaceAndOthersSink) {
    qb::Rigidbody2D* crate = Floater("Block", -1.5f, 1.0f);
    qb::Rigidbody2D* stone = Floater("Stone", -1.5f, 1.0f);
    // The crate starts 1.5 units under the surface and overshoots it, so it needs many seconds of
    // damped bobbing before it rests.
    StepSeconds(15.0);
    // A mass of 1 rests where the lift equals its weight: at the surface.
    EXPECT_NEAR(crate->position().y, 0.0f, 0.1f);
    EXPECT_LT(std::abs(crate->velocity().y), 0.1f);
    EXPECT_LT(stone->position().y, -20.0f) << "a tag that is not listed falls through";
}

TEST_F(WaterTest, AFittedLayoutKeepsItsSurfaceAndLiftReachInItsOwnUnits) {
    // A layout shrunk to 0.8 and moved up, as a tall screen fits it: the surface at layout
    // height 1 lies at world 1 + 0.8, and the lift reaches 0.8 x floatHeight above it.
    qb::GameObject* layout = rt.CreateObject("Layout");
    layout->transform().SetPosition(qb::Vec2{0.0f, 1.0f});
    layout->transform().SetLocalScale({0.8f, 0.8f, 1.0f});
    qb::GameObject* pool = Box("Water", {0.0f, -2.0f}, {6.0f, 6.0f}, true);
    // Attaching the pool without keeping its world place shrinks it with the layout: it then spans
    // world y from -3 to 1.8, with the surface at its top edge.
    pool->transform().SetParent(&layout->transform(), false);
    auto* fitted = pool->AddComponent<WaterFloating>();
    fitted->waterLevel = 1.0f;
    fitted->floatHeight = 0.5f;
    fitted->bounceDamp = 1.0f;
    fitted->FloatingObjsTag = "Float";
    water->FloatingObjsTag = "";  // the fixture's own pool lifts nothing here
    // The crate is no child of the layout, so its start height of 0.8 is in world units, one unit
    // below the surface.
    qb::Rigidbody2D* crate = Floater("Float", 0.8f, 1.0f);
    StepSeconds(15.0);
    // A mass of 1 rests where the lift equals its weight: at the surface.
    EXPECT_NEAR(crate->position().y, 1.8f, 0.05f);
    EXPECT_LT(std::abs(crate->velocity().y), 0.1f);
}

TEST_F(WaterTest, NothingIsLiftedBeforeTheLevelIsPlayed) {
    gcon->playing = false;
    // Without gravity of its own, the body could get its speed from the lift alone; at this depth
    // the lift would be one and a half times its weight.
    qb::Rigidbody2D* body = Floater("Float", -1.0f, 0.0f);
    Step(5);
    EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);
}

class WoodTest : public HazardScene {
  protected:
    WoodController* wood = nullptr;
    qb::GameObject* flame = nullptr;

    void SetUp() override {
        HazardScene::SetUp();
        qb::GameObject* plank = Box("Wood", {0.0f, 0.0f}, {2.0f, 0.5f}, false, 1.0f);
        // Without gravity the plank stays where the lava is placed, and nothing but the burning
        // changes its state.
        plank->GetComponent<qb::Rigidbody2D>()->SetGravityScale(0.0f);
        plank->AddComponent<qb::SpriteRenderer>()->sprite = "blocks/wood_2x1.svg";
        flame = rt.CreateObject("Fire", &plank->transform());
        wood = plank->AddComponent<WoodController>();
        wood->box = plank->GetComponent<qb::BoxCollider2D>();
        wood->fire = flame;
        wood->charredSprite = "blocks/wood_charred_2x1.svg";
    }
    float Mass() const { return wood->gameObject().GetComponent<qb::Rigidbody2D>()->mass(); }
    bool Collides() const { return wood->box->enabled(); }
    bool Shown() const { return wood->gameObject().GetComponent<qb::SpriteRenderer>()->enabled(); }
};

TEST_F(WoodTest, LavaBurnsItAwayInTwoSeconds) {
    // The first frame lets the wood set itself up and hide its flame before lava appears.
    Step(1);
    EXPECT_TRUE(wood->alive);
    EXPECT_FALSE(flame->activeSelf());
    Box("Lava", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    Step(1);
    EXPECT_FALSE(wood->alive);
    // The mass goes from 1 to 5 on the touch and to 10 about a second later; after another second
    // the box and the picture are switched off.
    EXPECT_FLOAT_EQ(Mass(), 5.0f);
    EXPECT_TRUE(flame->activeSelf());
    // The extra 0.05 s puts the check safely past the one-second mark.
    StepSeconds(1.05);
    EXPECT_FLOAT_EQ(Mass(), 10.0f);
    EXPECT_TRUE(Collides());
    EXPECT_EQ(wood->gameObject().GetComponent<qb::SpriteRenderer>()->sprite,
              "blocks/wood_charred_2x1.svg");
    StepSeconds(1.0);
    EXPECT_FALSE(Collides());
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(flame->activeSelf());
}

TEST_F(WoodTest, LavaOnBurningWoodStartsNothingNew) {
    Step(1);
    Box("Lava", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    StepSeconds(0.6);
    Box("Lava", {0.5f, 0.0f}, {1.0f, 1.0f}, true);  // a second touch while it burns
    Step(1);
    StepSeconds(0.5);
    // About 1.1 s have passed since the first touch but only half a second since the second. A
    // restarted fire would still show a mass of 5.
    EXPECT_FLOAT_EQ(Mass(), 10.0f) << "the first burning goes on on its own clock";
    // This ends about 2.1 s after the first touch, when a clock restarted by the second lava would
    // still have half a second to go.
    StepSeconds(1.0);
    EXPECT_FALSE(Collides());
    EXPECT_FALSE(flame->activeSelf());
}

TEST_F(WoodTest, OnlyLavaDuringPlaySetsItOnFire) {
    gcon->playing = false;
    Box("Lava", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    Box("Spikes", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    // The touches begin and are reported while play is off. Wood reacts to the start of a touch
    // alone, so turning play on later does not light it.
    Step(3);
    gcon->playing = true;
    // Longer than the two seconds a fire takes, so a late start would show.
    StepSeconds(2.5);
    EXPECT_TRUE(wood->alive) << "an overlap that began before the attack is no new touch";
    EXPECT_TRUE(Collides());
}

}  // namespace
}  // namespace hazardtest
