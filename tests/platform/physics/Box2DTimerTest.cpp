/*
 * Drops the same heap of balls into the engine's world and into a plain b2World, steps both three
 * times and compares their profiles. The engine's timings must read exactly zero, while the plain
 * world's must be above zero.
 */
#include <box2d/box2d.h>

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsTestScene.h"

using namespace qb;

namespace {

// A heap of balls, so that a step takes far longer than the clock's microsecond.
void Heap(b2World& world) {
    b2BodyDef ground;
    b2Body* floor = world.CreateBody(&ground);
    b2PolygonShape box;
    box.SetAsBox(20, 0.5f);
    floor->CreateFixture(&box, 0);
    b2CircleShape ball;
    ball.m_radius = 0.25f;
    for (int i = 0; i < 400; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // Rows of forty, ten rows high: i = 85 is column 5 of row 2 and lands at (-7.5, 2.0).
        // Neighbours are one diameter apart, so they just touch.
        def.position.Set(-10.0f + 0.5f * static_cast<float>(i % 40),
                         1.0f + 0.5f * static_cast<float>(i / 40));
        world.CreateBody(&def)->CreateFixture(&ball, 1);
    }
}

class Box2DTimerTest : public qbtest::PhysicsScene {};

TEST_F(Box2DTimerTest, TheEngineStepReadsNoClockWhileABareWorldKeepsItsProfile) {
#ifndef QB_BOX2D_SHARED
    GTEST_SKIP() << "a static Box2D keeps its own timer";
#endif
    b2World& engine = world().impl().world;
    Heap(engine);
    b2World bare({0, -10});
    Heap(bare);
    for (int i = 0; i < 3; ++i) {
        world().PhysicsStep(0.02f);
        bare.Step(0.02f, 8, 3);
    }
    EXPECT_EQ(engine.GetProfile().step, 0.0f);
    EXPECT_EQ(engine.GetProfile().collide, 0.0f);
    EXPECT_GT(bare.GetProfile().step, 0.0f) << "Box2D's own timing outside the engine's step";
}

}  // namespace
