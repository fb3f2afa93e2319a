/*
 * Exercises rigid bodies together with their colliders, transforms and mass settings in small
 * scenes. A test builds objects with the helpers of the shared PhysicsScene, advances time with
 * Step, whose unit is 0.02 s, and compares the object's transform with the body's own state. The
 * two must agree in both directions: physics moves the object, and a change to the object or to
 * one above it moves the body. MotionTest runs a single scenario over a table of gravity scales
 * and constraints. Tests that need exact positions without a fall set gravity to zero first.
 */
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTestScene.h"

using namespace qb;
using qbtest::ContactLog;

namespace {

class BodyTest : public qbtest::PhysicsScene {};

TEST_F(BodyTest, BodyAddedAtRunTimeTakesTheCollidersAndGivesThemBackWhenRemoved) {
    // A static crate with a child collider (a handle), then a body is added and removed.
    auto* crate = rt.CreateObject("Crate");
    crate->transform().SetPosition(Vec2{0, 5});
    auto* box = crate->AddComponent<BoxCollider2D>();
    auto* handle = rt.CreateObject("Handle", &crate->transform());
    handle->transform().SetLocalPosition({0, 0.75f, 0});
    auto* knob = handle->AddComponent<CircleCollider2D>();
    knob->SetRadius(0.25f);
    Step(5);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(crate->transform().position().y, 5.0f) << "static colliders do not fall";

    // The colliders already exist and have been stepped as static ones, so the new body has to
    // take over both its own object's collider and the child's.
    auto* rb = crate->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(knob->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliderCount(), 2);
    Step(10);
    const float fallen = crate->transform().position().y;
    // Ten steps fall 9.81 * 0.0004 * 55 = 0.22, so the crate should be near 4.78.
    EXPECT_LT(fallen, 4.9f);
    EXPECT_NEAR(handle->transform().position().y, fallen + 0.75f, 1e-4f);
    EXPECT_NEAR(knob->bounds().center.y, fallen + 0.75f, 1e-3f) << "the child's shape moved along";

    rt.DestroyImmediate(rb);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(knob->attachedRigidbody(), nullptr);
    Step(10);
    EXPECT_FLOAT_EQ(crate->transform().position().y, fallen) << "static again";
    // The static shapes must be rebuilt where the body stopped, not at the height of 5 where they
    // began.
    EXPECT_TRUE(box->OverlapPoint({0, fallen}));
    EXPECT_TRUE(knob->OverlapPoint({0, fallen + 0.75f}));
}

TEST_F(BodyTest, RemovingAnInnerBodyHandsItsCollidersToTheBodyFurtherUp) {
    auto* cart = Box("Cart", {0, 5});
    auto* cartBody = cart->GetComponent<Rigidbody2D>();
    auto* seat = rt.CreateObject("Seat", &cart->transform());
    seat->transform().SetLocalPosition({0, 1, 0});
    auto* seatCollider = seat->AddComponent<BoxCollider2D>();
    EXPECT_EQ(seatCollider->attachedRigidbody(), cartBody);
    // A collider belongs to the nearest body at or above its object, so the seat's new body takes
    // this one away from the cart and leaves the cart with 1.
    auto* seatBody = seat->AddComponent<Rigidbody2D>();
    EXPECT_EQ(seatCollider->attachedRigidbody(), seatBody);
    EXPECT_EQ(cartBody->attachedColliderCount(), 1);
    rt.Destroy(seatBody);
    // Destroy is deferred, so the collider changes hands only once a step has run.
    Step(1);
    EXPECT_EQ(seatCollider->attachedRigidbody(), cartBody);
    EXPECT_EQ(cartBody->attachedColliderCount(), 2);
}

TEST_F(BodyTest, ReparentingMovesColliderToTheNewBody) {
    auto* a = Box("A", {0, 0});
    auto* b = Box("B", {5, 0});
    auto* part = rt.CreateObject("Part", &a->transform());
    auto* col = part->AddComponent<CircleCollider2D>();
    EXPECT_EQ(col->attachedRigidbody(), a->GetComponent<Rigidbody2D>());
    // The new owner is checked without a step in between: the change of parent itself moves the
    // collider. With no parent and no body of its own, it ends up attached to none.
    part->transform().SetParent(&b->transform(), false);
    EXPECT_EQ(col->attachedRigidbody(), b->GetComponent<Rigidbody2D>());
    part->transform().SetParent(nullptr);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
}

// Gravity scale and constraints over one second of fall from rest, with a push to the side
// and a spin, so that every frozen axis would move if it were free.
struct MotionCase {
    const char* name;
    float gravityScale;
    RigidbodyConstraints2D constraints;
    // Whether the body should move more than 0.5 units along an axis or turn by more than 10
    // degrees within the second.
    bool movesX, movesY, turns;
    float fallFactor;  // of a normal fall
};

class MotionTest : public BodyTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionTest, OneSecond) {
    const MotionCase& mc = GetParam();
    auto* go = Box("Body", {0, 0});
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(mc.gravityScale);
    rb->SetConstraints(mc.constraints);
    rb->SetVelocity({2, 0});
    rb->SetAngularVelocity(90);
    Step(50);
    const Vec3 p = go->transform().position();
    // A free body travels about 2 units sideways, falls about 5 and turns about 90 degrees, so the
    // limits of 0.5 and 10 lie well between moving and frozen.
    EXPECT_EQ(std::fabs(p.x) > 0.5f, mc.movesX) << p.x;
    EXPECT_EQ(std::fabs(p.y) > 0.5f, mc.movesY) << p.y;
    EXPECT_EQ(std::fabs(go->transform().rotation()) > 10.0f, mc.turns);
    // Free fall from rest for t = 1 s: y = -g t^2 / 2 (semi-implicit Euler adds one step).
    const float expected = -0.5f * 9.81f * (1.0f + 0.02f) * mc.fallFactor;
    // For the plain fall this expects -5.00 with a tolerance of about 0.15. Where no fall is due,
    // 0.05 remains.
    EXPECT_NEAR(p.y, expected, 0.05f + 0.02f * std::fabs(expected));
    if (!mc.movesX) {
        // Freezing the axis also removes the sideways velocity set above, not just the movement it
        // would cause.
        EXPECT_EQ(rb->velocity().x, 0.0f);
    }
}

// The last argument names each test after its case. gtest requires these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MotionTest,
    ::testing::Values(
        MotionCase{"Free", 1, RigidbodyConstraints2D::None, true, true, true, 1},
        MotionCase{"NoGravity", 0, RigidbodyConstraints2D::None, true, false, true, 0},
        MotionCase{"DoubleGravity", 2, RigidbodyConstraints2D::None, true, true, true, 2},
        MotionCase{"FreezeX", 1, RigidbodyConstraints2D::FreezePositionX, false, true, true, 1},
        MotionCase{"FreezeY", 1, RigidbodyConstraints2D::FreezePositionY, true, false, true, 0},
        MotionCase{"FreezeRotation", 1, RigidbodyConstraints2D::FreezeRotation, true, true, false,
                   1},
        MotionCase{"FreezeAll", 1, RigidbodyConstraints2D::FreezeAll, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, FrozenBodyHoldsItsPlaceWhenHit) {
    Physics2D::SetGravity({0, 0});
    auto* wall = Box("Wall", {0, 0});
    wall->GetComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezePosition);
    // Placed off the wall's centre line, so the hit is not a purely head-on push. Unhindered, the
    // ball would cover 8 units in the 0.8 s and end at x = 5.
    auto* ball = Ball("Ball", {-3, 0.3f});
    ball->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    Step(40);
    EXPECT_NEAR(wall->transform().position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(wall->transform().position().y, 0.0f, 1e-6f);
    EXPECT_LT(ball->transform().position().x, -0.9f) << "bounced off";
}

TEST_F(BodyTest, MassComesFromCollidersUntilSetAndASetMassSurvivesColliderChanges) {
    auto* go = Box("Body", {0, 0}, {2, 1});
    auto* rb = go->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f) << "area 2 at density 1";
    go->GetComponent<BoxCollider2D>()->SetDensity(3);
    // The same area of 2 at density 3: a mass that was not set by hand follows the density at
    // once, without a step.
    EXPECT_NEAR(rb->mass(), 6.0f, 1e-4f);
    rb->SetMass(5);
    rb->SetCenterOfMass({0.5f, 0});
    // From here on the mass is fixed. A new collider and a larger box would each change a computed
    // mass and centre, so both must leave the set values alone.
    go->AddComponent<CircleCollider2D>()->SetOffset({3, 0});
    go->GetComponent<BoxCollider2D>()->SetSize({4, 4});
    Step(1);
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
    EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-5f);
    // Box2D gives bodies that are not dynamic no mass, so the set value has to be applied again on
    // the way back.
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(rb->mass(), 5.0f) << "a type change keeps the mass";
    EXPECT_GT(rb->inertia(), 0.0f);
    rb->SetUseAutoMass(true);
    // The box alone gives 4 * 4 * 3 = 48. The size was changed while the mass was fixed, so
    // switching back has to compute from the current shapes.
    EXPECT_GT(rb->mass(), 40.0f) << "4x4 box at density 3 plus the circle";
}

TEST_F(BodyTest, SmallShapesFarFromTheBodyOriginDoNotAbort) {
    // Inertia about a far-off origin loses a small shape's own inertia to float rounding;
    // Box2D asserts on what is left unless the mass is computed about the centroids.
    struct Case {
        Vec2 offset;
        float radius;
        bool setMass;
    } cases[] = {{{300, 0}, 0.01f, false}, {{300, 0}, 0.01f, true}, {{-2000, 500}, 0.05f, true}};
    for (const Case& c : cases) {
        auto* go = rt.CreateObject("Far");
        auto* rb = go->AddComponent<Rigidbody2D>();
        auto* circle = go->AddComponent<CircleCollider2D>();
        circle->SetRadius(c.radius);
        circle->SetOffset(c.offset);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize({0.02f, 0.02f});
        box->SetOffset(c.offset + Vec2{0.1f, 0});
        if (c.setMass) rb->SetMass(5);
        // Box2D works out the mass data again when the type or the fixed rotation changes, so
        // these round trips repeat the calculation that could assert. A failed assert would end
        // the whole test program, not just this case.
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetBodyType(RigidbodyType2D::Dynamic);
        rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
        rb->SetConstraints(RigidbodyConstraints2D::None);
        Step(3);
        EXPECT_GE(rb->inertia(), 0.0f);
        // Clears the place for the next case, which may use the same offset.
        rt.DestroyImmediate(go);
    }
}

TEST_F(BodyTest, BodyWithoutDensityStillFalls) {
    auto* go = Box("Light", {0, 0});
    go->GetComponent<BoxCollider2D>()->SetDensity(0);
    // A body with no collider at all has no area to take a mass from, and must fall just like the
    // one with density 0.
    auto* empty = rt.CreateObject("Empty");
    empty->AddComponent<Rigidbody2D>();
    Step(10);
    EXPECT_FLOAT_EQ(go->GetComponent<Rigidbody2D>()->mass(), 1.0f);
    EXPECT_LT(go->transform().position().y, -0.1f);
    EXPECT_LT(empty->transform().position().y, -0.1f);
}

TEST_F(BodyTest, TransformMovesTeleportBodiesAndChildBodiesKeepTheirOwnPose) {
    Physics2D::SetGravity({0, 0});
    auto* hive = rt.CreateObject("Hive");
    auto* bee = Ball("Bee", {0, 0}, 0.2f);
    bee->transform().SetParent(&hive->transform());
    auto* rb = bee->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    Step(50);
    EXPECT_NEAR(bee->transform().position().x, 1.0f, 0.03f);
    hive->transform().SetPosition(Vec2{10, 0});  // moves the child with it, as a transform
    Step(1);
    // Hive moves by 10, taking the bee from about 1 to 11. The step that picks this up also
    // applies the kept velocity of 1 for 0.02 s, which gives 11.02.
    EXPECT_NEAR(rb->position().x, 11.02f, 0.03f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f) << "a teleport keeps the velocity";
    bee->transform().SetRotation(45);
    Step(1);
    EXPECT_NEAR(rb->rotation(), 45.0f, 1e-3f);
}

TEST_F(BodyTest, SleepingBodiesKeepTheirPoseAndFollowMovesOfTheirObjectsAndParents) {
    Ground();
    auto* shelf = rt.CreateObject("Shelf");  // no body: moving it moves what is below it
    auto* crate = Box("Crate", {0, 0.7f});
    crate->transform().SetParent(&shelf->transform());
    auto* rb = crate->GetComponent<Rigidbody2D>();
    auto* post = rt.CreateObject("Post", &shelf->transform());  // a static collider
    post->transform().SetLocalPosition({5, 1, 0});
    auto* postCollider = post->AddComponent<BoxCollider2D>();
    int steps = 0;
    // Stops as soon as the body sleeps, or after 400 steps, which are 8 s. The ASSERT after the
    // loop tells the two endings apart.
    for (; steps < 400 && rb->IsAwake(); ++steps) {
        Step(1);
        // The last step of a body that falls asleep still moves it a little.
        ASSERT_EQ(crate->transform().position().xy(), rb->position()) << "step " << steps;
        ASSERT_EQ(crate->transform().rotation(), rb->rotation()) << "step " << steps;
    }
    ASSERT_TRUE(rb->IsSleeping()) << "came to rest after " << steps << " steps";

    // The shelf has no body of its own, so the sleeping crate and the static post can learn of the
    // move only through the transforms below it. The post's local (5, 1) becomes (5, 4).
    shelf->transform().SetPosition(Vec2{0, 3});
    Step(1);
    EXPECT_NEAR(rb->position().y, crate->transform().position().y, 1e-4f);
    EXPECT_GT(rb->position().y, 3.0f) << "the sleeping body jumped with its parent";
    EXPECT_TRUE(postCollider->OverlapPoint({5, 4})) << "and the static collider too";
    crate->transform().SetRotation(30);
    Step(1);
    EXPECT_NEAR(rb->rotation(), 30.0f, 0.5f);
}

TEST_F(BodyTest, BodiesFollowTheObjectsAboveThemAfterReparentingAndASiblingsDestruction) {
    Physics2D::SetGravity({0, 0});
    auto* cart = rt.CreateObject("Cart");
    auto* crate = Box("Crate", {0, 0});
    auto* spare = Box("Spare", {2, 0});
    crate->transform().SetParent(&cart->transform());
    spare->transform().SetParent(&cart->transform());
    Step(1);
    // Removing one of the two bodies below the cart must not cut the other's link to it, which the
    // cart's move to y = 4 then tests.
    rt.DestroyImmediate(spare);
    Step(1);
    cart->transform().SetPosition(Vec2{0, 4});
    Step(1);
    auto* rb = crate->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(rb->position().y, 4.0f, 1e-4f);

    auto* road = rt.CreateObject("Road");
    auto* truck = rt.CreateObject("Truck", &road->transform());
    crate->transform().SetParent(&truck->transform());
    Step(1);
    cart->transform().SetPosition(Vec2{0, 8});  // no longer its parent
    // Road is two levels above the crate, so a move has to reach through Truck. The expected (3,
    // 4) takes 3 from the road and keeps the earlier 4; the cart's 8 no longer counts.
    road->transform().SetPosition(Vec2{3, 0});
    Step(1);
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 4.0f, 1e-4f);
}

TEST_F(BodyTest, KinematicMovePositionPushesAndLeavesNoVelocity) {
    Ground();
    auto* pusher = Box("Pusher", {-2, 0.5f}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* crate = Box("Crate", {0, 0.5f});
    Step(5);
    auto* rb = pusher->GetComponent<Rigidbody2D>();
    for (int i = 0; i < 50; ++i) {
        // Starts from the current position each time, so 50 moves of 0.04 add up to 2 units, from
        // x = -2 to 0. That is a speed of 2 during a step, yet the velocity reads zero afterwards.
        rb->MovePosition(rb->position() + Vec2{0.04f, 0});
        Step(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-3f);
    EXPECT_EQ(rb->velocity(), Vec2{});
    EXPECT_GT(crate->transform().position().x, 0.9f) << "pushed along";
}

TEST_F(BodyTest, SimulatedOffFreezesTheBodyAndTakesItOutOfQueries) {
    auto* go = Box("Body", {0, 0});
    auto* rb = go->GetComponent<Rigidbody2D>();
    // The body and its collider still exist; they are just left out of the simulation. Switching
    // back on must make the same collider findable at the same spot and let it fall again.
    rb->SetSimulated(false);
    Step(10);
    EXPECT_FLOAT_EQ(go->transform().position().y, 0.0f);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    rb->SetSimulated(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), go->GetComponent<BoxCollider2D>());
    Step(10);
    EXPECT_LT(go->transform().position().y, -0.1f);
}

TEST_F(BodyTest, ScaleChangesRebuildTheShapes) {
    auto* go = Ground({0, 0}, {1, 1}, "Block");
    auto* col = go->GetComponent<BoxCollider2D>();
    EXPECT_NEAR(col->bounds().size.x, 1.0f, 0.03f);
    go->transform().SetLocalScale({3, -2, 1});  // a mirror too
    // The new scale is checked after a step has run.
    Step(1);
    EXPECT_NEAR(col->bounds().size.x, 3.0f, 0.03f);
    // The mirrored axis still yields a positive size. The point below lies inside the new half
    // sizes 1.5 and 1.0 but well outside the old 0.5, so it tests the shape itself and not just
    // its bounds.
    EXPECT_NEAR(col->bounds().size.y, 2.0f, 0.03f);
    EXPECT_TRUE(col->OverlapPoint({1.4f, 0.9f}));
}

}  // namespace
