/*
 * Pulls bodies about with a TargetJoint2D and checks speeds and resting places against simple
 * mechanics. Gravity is off unless a test turns it on, so the joint is the one force at work. The
 * tests cover the force limit, the anchor, waking and disabling, collisions under pull, and a
 * joint without a body.
 */
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/TargetJoint2D.h"

using namespace qb;

namespace {

class JointTest : public qbtest::PhysicsScene {
  protected:
    void SetUp() override { Physics2D::SetGravity({0, 0}); }
    TargetJoint2D* Pulled(GameObject* go, float maxForce, Vec2 target) {
        auto* j = go->AddComponent<TargetJoint2D>();
        j->SetMaxForce(maxForce);
        j->SetTarget(target);
        return j;
    }
};

TEST_F(JointTest, SmallMaxForceLimitsTheAccelerationToForceOverMass) {
    auto* go = Ball("Bee", {0, 0}, 0.2f);
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetMass(2);
    auto* joint = Pulled(go, 4, {100, 0});  // far away: the spring wants far more than 4 N
    float previous = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Step(1);
        const float v = rb->velocity().x;
        // The most a step may add is F/m times dt: 4 / 2 * 0.02 = 0.04. Fifty such steps give the
        // 2 m/s checked below.
        EXPECT_LE(v - previous, 4.0f * 0.02f / 2.0f + 1e-5f) << "step " << i;
        previous = v;
    }
    EXPECT_NEAR(rb->velocity().x, 2.0f, 0.02f) << "saturated: a = F/m = 2 m/s^2 for 1 s";
    // The spring follows the mass the game sets between steps (the bees change it often).
    rb->SetMass(8);
    Step(1);
    EXPECT_NEAR(rb->velocity().x - previous, 4.0f * 0.02f / 8.0f, 1e-4f);
    EXPECT_NEAR(joint->reactionForce().x, 4.0f, 0.01f);
}

TEST_F(JointTest, SpringSettlesOnTheTargetAndPullsAtTheCentre) {
    auto* go = Box("Crate", {0, 0});
    go->GetComponent<BoxCollider2D>()->SetOffset({1, 0});
    auto* joint = Pulled(go, 1000, {3, 2});
    // The offset moves the box's centre of mass to (1, 0), and the anchor follows it rather than
    // the object's origin.
    EXPECT_NEAR(joint->anchor().x, 1.0f, 1e-5f) << "the centre of mass when created";
    Step(150);
    auto* rb = go->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(rb->worldCenterOfMass().x, 3.0f, 0.02f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 2.0f, 0.02f);
}

TEST_F(JointTest, SetTargetWakesASleepingBodyAndDisablingStopsThePull) {
    auto* go = Ball("Bee", {0, 0});
    auto* rb = go->GetComponent<Rigidbody2D>();
    // The target is where the ball already is, so nothing pulls on it before it is put to sleep.
    auto* joint = Pulled(go, 50, {0, 0});
    rb->Sleep();
    joint->SetTarget({2, 0});
    EXPECT_TRUE(rb->IsAwake());
    Step(20);
    joint->SetEnabled(false);
    // Clears the speed gained so far, so any further movement could come from the joint alone.
    rb->SetVelocity({0, 0});
    const float x = go->transform().position().x;
    Step(20);
    EXPECT_FLOAT_EQ(go->transform().position().x, x);
    joint->SetEnabled(true);
    Step(100);
    EXPECT_NEAR(go->transform().position().x, 2.0f, 0.05f);
}

TEST_F(JointTest, PulledBodyStillCollidesWithTheGround) {
    Physics2D::SetGravity({0, -9.81f});
    Ground();
    auto* go = Ball("Bee", {0, 2}, 0.3f);
    Pulled(go, 500, {0, -5});  // pulled into the ground
    Step(100);
    // The ball would rest at its radius, 0.3; the margin allows for being pressed slightly into
    // the ground.
    EXPECT_GT(go->transform().position().y, 0.25f);
}

TEST_F(JointTest, JointNeedsABodyOnItsObject) {
    auto* go = rt.CreateObject("Lonely");
    auto* joint = go->AddComponent<TargetJoint2D>();
    joint->SetTarget({1, 1});
    Step(1);
    EXPECT_EQ(joint->attachedRigidbody(), nullptr);
    EXPECT_TRUE(rt.log().Contains("TargetJoint2D on 'Lonely' needs a Rigidbody2D"));
}

}  // namespace
