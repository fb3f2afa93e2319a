/*
 * Sets up small scenes, steps them through the frame loop and checks which contact call-backs
 * reach which components, how often and in what order. Recording components sit on both sides of a
 * pair, and a test usually clears their lists before the change it is about, so that whole lists
 * can be compared afterwards. The tests cover solid contacts, triggers, objects that vanish while
 * touching, handlers that change the world, and ignored layers. Many start from one shared state,
 * a box already resting on the ground.
 */
#include <functional>

#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTestScene.h"

using namespace qb;
using qbtest::ContactLog;

namespace {

class ContactTest : public qbtest::PhysicsScene {
  protected:
    // A box that has landed on the ground and is resting there.
    void LandBox() {
        ground = Ground();
        ground->tag = "Floor";
        groundLog = ground->AddComponent<ContactLog>();
        // The box's underside starts at 0.1 and the ground's top is at 0, so there is a short fall
        // and a real landing within the ten steps.
        box = Box("Box", {0, 0.6f});
        boxLog = box->AddComponent<ContactLog>();
        Step(10);
        // ASSERT_EQ returns without a value, so this helper has to stay void and hands its objects
        // over through the fields below.
        ASSERT_EQ(boxLog->count("Enter:Ground"), 1);
    }
    GameObject* ground = nullptr;
    GameObject* box = nullptr;
    ContactLog* groundLog = nullptr;
    ContactLog* boxLog = nullptr;
};

TEST_F(ContactTest, EnterOnceThenStayEveryStepThenExitOnceOnBothObjects) {
    LandBox();
    EXPECT_EQ(groundLog->count("Enter:Box"), 1);
    // A reference into the log, whose value is overwritten by the next enter, so these checks come
    // before anything else can touch the box.
    const Collision2D& c = boxLog->last;
    EXPECT_EQ(c.tag(), "Floor");
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.rigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(c.otherRigidbody, box->GetComponent<Rigidbody2D>());
    // The sign shows the order of subtraction, other side minus own: a ground at 0 less a box
    // falling at -1.2 gives +1.2.
    EXPECT_GT(c.relativeVelocity.y, 0.5f) << "the ground came up at the falling box's speed";

    boxLog->events.clear();
    groundLog->events.clear();
    Step(5);
    // Comparing the whole list also rules out a second enter, or two stays in one step.
    EXPECT_EQ(boxLog->events, std::vector<std::string>(5, "Stay:Ground"));
    EXPECT_EQ(groundLog->events, std::vector<std::string>(5, "Stay:Box"));

    boxLog->events.clear();
    box->transform().SetPosition(Vec2{0, 5});  // teleported away by game code
    Step(1);
    // The step that finds the pair apart delivers the exit in place of a stay, not in addition to
    // one.
    EXPECT_EQ(boxLog->events, std::vector<std::string>{"Exit:Ground"});
    EXPECT_EQ(groundLog->count("Exit:Box"), 1);
}

// Components that override one contact hook each: the empty hooks of the others (and of
// their own) are left out after their first call, never the overridden ones.
class OnlyStays : public Component {
  public:
    int stays = 0;
    void OnCollisionStay2D(const Collision2D&) override { ++stays; }
};
class OnlyExits : public Component {
  public:
    int exits = 0;
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};

TEST_F(ContactTest, ComponentsGetTheHooksTheyOverrideBesideOnesThatHaveNone) {
    LandBox();
    // Both are added after the landing, so the pair is already touching and its enter is past. The
    // stays must still reach them from the next step on.
    auto* stays = box->AddComponent<OnlyStays>();
    auto* exits = box->AddComponent<OnlyExits>();
    Step(6);
    EXPECT_EQ(stays->stays, 6);
    EXPECT_EQ(exits->exits, 0);
    box->transform().SetPosition(Vec2{0, 5});
    // The first step brings the exit and the second must be silent, so the stays remain at 6 and
    // the exits at 1.
    Step(2);
    EXPECT_EQ(stays->stays, 6);
    EXPECT_EQ(exits->exits, 1);
    EXPECT_EQ(boxLog->count("Exit:Ground"), 1) << "a component with every hook hears all of it";
}

TEST_F(ContactTest, AHandlerAddedToAnObjectFoundWithoutHandlersIsHeard) {
    auto* floor = Ground();  // its collider alone: the first deliveries find nothing to call
    Box("Box", {0, 0.6f});
    Step(10);
    auto* late = floor->AddComponent<OnlyStays>();
    Step(3);
    // One stay for each of the three steps since it was added. If the earlier finding that the
    // floor had nothing to call were kept, this would be 0.
    EXPECT_EQ(late->stays, 3);
}

// Counts stays and keeps the points of the latest one.
class ContactPointProbe : public Component {
  public:
    std::vector<ContactPoint2D> points;
    int stays = 0;
    void OnCollisionStay2D(const Collision2D& c) override {
        ++stays;
        // Replaces the points of the call before, so after a step with two touching pairs just
        // those of the pair delivered last are left.
        points.assign(c.contacts.begin(), c.contacts.end());
        ASSERT_EQ(c.contactCount, static_cast<int>(c.contacts.size()));
    }
};
// Adds a stay listener to the ground from inside another pair's enter.
class AddsGroundListener : public Component {
  public:
    // Must be set before the first step, since the handler compares against it to tell the ground
    // from anything else the ball meets.
    GameObject* ground = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (c.gameObject == ground) ground->AddComponent<ContactPointProbe>();
    }
};

TEST_F(ContactTest, AListenerAddedByAnEnterHearsTheStaysOfTheSameStep) {
    ground = Ground();  // nothing listens to the box resting on it
    Box("Box", {0, 0.6f});
    Step(10);
    // The ball starts 0.02 above the ground at x = 3, well clear of the box, which spans -0.5 to
    // 0.5. Its first enter is therefore with the ground.
    auto* ball = Ball("Ball", {3, 0.52f}, 0.5f);
    ball->AddComponent<AddsGroundListener>()->ground = ground;
    // Stops after the very step in which the probe appears, because the count of 1 below holds for
    // that step alone. The limit of 20 keeps a ball that never lands from looping forever.
    for (int i = 0; i < 20 && !ground->GetComponent<ContactPointProbe>(); ++i)
        Step(1);
    auto* probe = ground->GetComponent<ContactPointProbe>();
    ASSERT_NE(probe, nullptr) << "the ball landed";
    EXPECT_EQ(probe->stays, 1) << "the box's stay, in the step the ball entered";
    EXPECT_EQ(probe->points.size(), 2u) << "with the box's two corners";
    Step(1);
    // One stay from the step before plus two from this one, as the ball's pair has now moved on
    // from enter to stay.
    EXPECT_EQ(probe->stays, 3) << "then the box's and the ball's";
}

TEST_F(ContactTest, ContactNormalsPointFromTheOtherColliderTowardsOwn) {
    Ground();
    auto* box = Box("Box", {0, 0.55f});
    auto* onBox = box->AddComponent<ContactPointProbe>();
    // Found by the default name that Ground() gives its object.
    auto* onGround = rt.Find("Ground")->AddComponent<ContactPointProbe>();
    Step(20);
    ASSERT_EQ(onBox->points.size(), 2u) << "a box on flat ground touches at two corners";
    for (const ContactPoint2D& p : onBox->points) {
        // Seen from the box, the normal runs from the ground up to it, hence +1. The ground's own
        // view of the same pair is checked below and gives -1.
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
        // The impulse is what holds the resting box up against gravity, so it cannot be zero at
        // either corner.
        EXPECT_GT(p.normalImpulse, 0.0f);
    }
    ASSERT_EQ(onGround->points.size(), 2u);
    EXPECT_NEAR(onGround->points[0].normal.y, -1.0f, 1e-4f);
}

// Which kinds of pairs report triggers: each case has one trigger and one other collider,
// which overlap for some steps and then part.
struct TriggerCase {
    const char* name;
    RigidbodyType2D triggerBody;  // Static here means a collider without a rigid body
    RigidbodyType2D otherBody;
};

// Runs one overlap scenario for each TriggerCase, with a log on both objects.
class TriggerTest : public qbtest::PhysicsScene,
                    public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, EnterStayPerStepExit) {
    const TriggerCase& tc = GetParam();
    // Without gravity a dynamic body stays where it was put, so the overlap ends when the test
    // moves the object and not by falling out.
    Physics2D::SetGravity({0, 0});
    auto* zone = rt.CreateObject("Zone");
    if (tc.triggerBody != RigidbodyType2D::Static)
        zone->AddComponent<Rigidbody2D>()->SetBodyType(tc.triggerBody);
    auto* zc = zone->AddComponent<BoxCollider2D>();
    // The zone reaches from -1 to 1 and the circle from 0.25 to 0.75, so the circle lies wholly
    // inside from the first step.
    zc->SetSize({2, 2});
    zc->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();

    auto* other = rt.CreateObject("Other");
    other->transform().SetPosition(Vec2{0.5f, 0});
    if (tc.otherBody != RigidbodyType2D::Static)
        other->AddComponent<Rigidbody2D>()->SetBodyType(tc.otherBody);
    other->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* otherLog = other->AddComponent<ContactLog>();

    // The first step gives the enter and the next two a stay each. The step that enters has no
    // stay of its own.
    Step(3);
    EXPECT_EQ(zoneLog->events,
              (std::vector<std::string>{"TEnter:Other", "TStay:Other", "TStay:Other"}));
    EXPECT_EQ(otherLog->events,
              (std::vector<std::string>{"TEnter:Zone", "TStay:Zone", "TStay:Zone"}));
    // At x = 5 the circle's near edge is at 4.75, far outside the zone's edge at 1.
    other->transform().SetPosition(Vec2{5, 0});
    zoneLog->events.clear();
    // The second step shows that the exit is not repeated.
    Step(2);
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"TExit:Other"});
}

// Each pair has exactly one dynamic body, which is what makes Box2D consider it at all. The lambda
// turns the case name into the test name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerTest,
    ::testing::Values(TriggerCase{"StaticTriggerDynamicBody", RigidbodyType2D::Static,
                                  RigidbodyType2D::Dynamic},
                      TriggerCase{"DynamicTriggerStaticCollider", RigidbodyType2D::Dynamic,
                                  RigidbodyType2D::Static},
                      TriggerCase{"KinematicTriggerDynamicBody", RigidbodyType2D::Kinematic,
                                  RigidbodyType2D::Dynamic},
                      TriggerCase{"DynamicTriggerKinematicBody", RigidbodyType2D::Dynamic,
                                  RigidbodyType2D::Kinematic}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, StaticPairsAndKinematicStaticPairsNeverReport) {
    // As Box2D pairs only when a dynamic body takes part; documented and relied upon.
    Physics2D::SetGravity({0, 0});
    auto* zone = rt.CreateObject("Zone");
    auto* zc = zone->AddComponent<BoxCollider2D>();
    zc->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    // The block and the kinematic box both overlap the zone and each other, so the silence comes
    // from the body types and not from a gap between them.
    Ground({0, 0}, {1, 1}, "StaticBlock");
    Box("Kinematic", {0.2f, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    Step(3);
    EXPECT_TRUE(zoneLog->events.empty());
}

// Exit call-backs when one side goes away while touching, delivered at once with both
// objects still readable; the side that went away hears its own exit only if its object
// is still active and not being destroyed.
struct LeaveCase {
    const char* name;
    // Called between steps while the two are touching, with both logs just cleared.
    std::function<void(Runtime&, GameObject& box)> leave;
    bool boxHearsExit;
    // What the ground's log must hold afterwards, in order. A case that leaves it out expects a
    // single exit and no further stay.
    std::vector<std::string> groundHears = {"Exit:Box"};
};

// Takes the landed box from ContactTest and the way to end the contact from the parameter.
class LeaveTest : public ContactTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, GroundGetsOneExit) {
    LandBox();
    groundLog->events.clear();
    boxLog->events.clear();
    GetParam().leave(rt, *box);
    // Stepping on after the contact has ended would bring to light a repeated exit or a stay for a
    // pair that is gone.
    Step(3);
    EXPECT_EQ(groundLog->events, GetParam().groundHears);
    // The lookup by name has to come first: some cases destroy the object, and box may then no
    // longer be dereferenced.
    if (auto* log = rt.Find("Box") ? box->GetComponent<ContactLog>() : nullptr) {
        EXPECT_EQ(log->count("Exit:Ground"), GetParam().boxHearsExit ? 1 : 0);
        EXPECT_EQ(log->count("Stay:Ground"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(
        LeaveCase{
            "ColliderDisabled",
            [](Runtime&, GameObject& b) { b.GetComponent<BoxCollider2D>()->SetEnabled(false); },
            true},
        LeaveCase{"ColliderDestroyedAtOnce",
                  [](Runtime& rt, GameObject& b) {
                      rt.DestroyImmediate(b.GetComponent<BoxCollider2D>());
                  },
                  true},
        // The object lives until the frame ends, so its last physics step still counts.
        LeaveCase{"ObjectDestroyedAtFrameEnd",
                  [](Runtime& rt, GameObject& b) { rt.Destroy(&b); },
                  false,
                  {"Stay:Box", "Exit:Box"}},
        LeaveCase{"ObjectDeactivated", [](Runtime&, GameObject& b) { b.SetActive(false); }, false},
        LeaveCase{
            "BodyNotSimulated",
            [](Runtime&, GameObject& b) { b.GetComponent<Rigidbody2D>()->SetSimulated(false); },
            true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ExitOnDestroyStillSeesTheDestroyedCollider) {
    LandBox();
    struct TagReader : Component {
        std::string seen;
        // Reads the tag and the object's name through the collider, which works just as long as
        // the exit is delivered before the ground is torn down.
        void OnCollisionExit2D(const Collision2D& c) override {
            seen = c.tag() + "/" + c.collider->gameObject().name;
        }
    };
    auto* reader = box->AddComponent<TagReader>();
    ground->tag = "Floor";
    // No step follows, so the exit has to arrive from inside this call.
    rt.DestroyImmediate(ground);
    EXPECT_EQ(reader->seen, "Floor/Ground");
}

// Kept outside the components because they die with their scene, and a count held inside them
// could not be read afterwards.
int g_exitsHeard = 0;
struct ExitCounter : Component {
    void OnCollisionExit2D(const Collision2D&) override { ++g_exitsHeard; }
    void OnTriggerExit2D(Collider2D&) override { ++g_exitsHeard; }
};

TEST_F(ContactTest, SceneUnloadAndShutdownDeliverNoExitsIntoTheDyingScene) {
    // Builds the scene each time it is loaded. The zone covers the box and part of the ground, and
    // the box starts exactly on the ground's top.
    rt.scenes().Register("Pile", [this](Runtime&) {
        Ground()->AddComponent<ExitCounter>();
        Box("Box", {0, 0.5f})->AddComponent<ExitCounter>();
        auto* zone = Ground({0, 0.5f}, {2, 2}, "Zone");
        zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        zone->AddComponent<ExitCounter>();
    });
    rt.scenes().Register("Empty", [](Runtime&) {});
    rt.scenes().LoadScene(rt, "Pile");
    Step(5);
    // Box with ground and box with zone. Zone and ground overlap too, but neither has a body, so
    // they form no pair.
    ASSERT_EQ(world().contactPairCount(), 2);
    g_exitsHeard = 0;
    rt.scenes().LoadScene(rt, "Empty");
    EXPECT_EQ(g_exitsHeard, 0);
    EXPECT_EQ(world().contactPairCount(), 0);
    rt.scenes().LoadScene(rt, "Pile");
    Step(5);
    {
        Runtime other;  // the fixture's runtime is not the one shutting down here
        other.scenes().Register("Pile", [](Runtime& r) {
            r.CreateObject("G")->AddComponent<BoxCollider2D>()->SetSize({10, 1});
            auto* b = r.CreateObject("B");
            b->transform().SetPosition(Vec2{0, 1});
            b->AddComponent<Rigidbody2D>();
            b->AddComponent<BoxCollider2D>();
            b->AddComponent<ExitCounter>();
        });
        other.scenes().LoadScene(other, "Pile");
        other.RunFrames(10, 50);
        // The last statement before the runtime goes out of scope, so whatever is counted from
        // here on comes from its destructor.
        g_exitsHeard = 0;
    }
    EXPECT_EQ(g_exitsHeard, 0);
}

TEST_F(ContactTest, SleepingBodyNoticesATriggerCreatedAroundIt) {
    LandBox();
    // Box2D lets a body sleep after half a second at rest, and 100 steps of 0.02 s are 2 s.
    Step(100);
    ASSERT_FALSE(box->GetComponent<Rigidbody2D>()->IsAwake());
    auto* zone = rt.CreateObject("Zone");
    zone->transform().SetPosition(Vec2{0, 0.5f});
    auto* zc = zone->AddComponent<BoxCollider2D>();
    zc->SetIsTrigger(true);
    boxLog->events.clear();
    // Box2D does not update a contact between a sleeping body and a static one, so the enter
    // depends on the new trigger rousing the box.
    Step(1);
    EXPECT_EQ(boxLog->count("TEnter:Zone"), 1);
}

TEST_F(ContactTest, TriggerFlagFlipEndsOneKindOfContactAndStartsTheOther) {
    LandBox();
    boxLog->events.clear();
    ground->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    Step(1);
    // Both land in one list, so the order counts as well: the solid contact ends before the
    // trigger contact begins.
    EXPECT_EQ(boxLog->events, (std::vector<std::string>{"Exit:Ground", "TEnter:Ground"}));
}

TEST_F(ContactTest, ChildColliderReportsToItsObjectAndToTheBodyObject) {
    Ground();
    auto* body = Box("Body", {0, 3});
    auto* bodyLog = body->AddComponent<ContactLog>();
    auto* foot = rt.CreateObject("Foot", &body->transform());
    foot->transform().SetLocalPosition({0, -1, 0});
    // The foot has no body of its own, so its collider belongs to the parent's. Its lowest point
    // is at 1.7 and the parent box's at 2.5, so the foot touches down first.
    foot->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    auto* footLog = foot->AddComponent<ContactLog>();
    auto* groundLog = rt.Find("Ground")->AddComponent<ContactLog>();
    Step(60);
    EXPECT_EQ(footLog->count("Enter:Ground"), 1);
    EXPECT_EQ(bodyLog->count("Enter:Ground"), 1) << "the body object hears its child collider";
    // The ground is told of the object that holds the collider, not of the one that holds the
    // body.
    EXPECT_EQ(groundLog->count("Enter:Foot"), 1);
}

// Handlers may create and destroy bodies freely: nothing runs inside Box2D's step.
class Smasher : public Component {
  public:
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++hits;
        Runtime& rt = runtime();
        // An object without a body of its own, such as the ground, is not handed over for
        // destruction.
        rt.DestroyImmediate(c.collider->gameObject().GetComponent<Rigidbody2D>()
                                ? &c.collider->gameObject()
                                : nullptr);
        // The other object may be gone by now, so nothing from here on reads the collision. The
        // new ball appears 3 above the smasher and falls on it, which brings about the next hit.
        auto* spawn = rt.CreateObject("Spawn" + std::to_string(hits));
        spawn->transform().SetPosition(transform().position().xy() + Vec2{0, 3});
        spawn->AddComponent<Rigidbody2D>();
        spawn->AddComponent<CircleCollider2D>();
        // Type changes rebuild contacts inside Box2D: fine out here.
        auto* rb = gameObject().GetComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetBodyType(RigidbodyType2D::Dynamic);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        other.SetEnabled(false);
        // Destroy waits for the end of the frame, so this component is still alive while its
        // handler returns.
        runtime().Destroy(&gameObject());
    }
};

TEST_F(ContactTest, HandlersCreateAndDestroyBodiesInsideCallbacks) {
    Ground();
    auto* smasher = Box("Smasher", {0, 0.5f}, {4, 0.5f}, RigidbodyType2D::Dynamic);
    auto* s = smasher->AddComponent<Smasher>();
    // With no gravity and all movement frozen, the plate hangs between 0.25 and 0.75 and does not
    // touch the ground, so the hits come from balls.
    smasher->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    smasher->GetComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    Ball("Drop", {0, 2});
    // 200 steps are 4 s. Falling 3 units at 9.81 takes under 0.8 s, which leaves ample time for
    // three hits.
    for (int i = 0; i < 200; ++i)
        Step(1);
    EXPECT_GE(s->hits, 3) << "each spawned ball falls on it and is destroyed in turn";
    EXPECT_EQ(rt.Find("Drop"), nullptr);

    // A trigger handler that disables what enters and destroys its own object.
    auto* zone = rt.CreateObject("Zone");
    zone->transform().SetPosition(Vec2{10, 0});
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    zone->AddComponent<Smasher>();
    Ball("Visitor", {10, 0});
    Step(3);
    EXPECT_EQ(rt.Find("Zone"), nullptr);
    EXPECT_FALSE(rt.Find("Visitor")->GetComponent<CircleCollider2D>()->enabled());
}

TEST_F(ContactTest, IgnoredLayersPassThrough) {
    const int a = 9, b = 10;
    Layers::SetLayerName(a, "TestA");
    Layers::SetLayerName(b, "TestB");
    ground = Ground();
    ground->layer = a;
    auto* ghost = Box("Ghost", {0, 2});
    ghost->layer = b;
    auto* solid = Box("Solid", {3, 2});
    solid->layer = b;
    Physics2D::IgnoreLayerCollision(a, b);
    // Asked with the layers swapped, because ignoring a pair has to hold in both directions.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(b, a));
    EXPECT_FALSE(Physics2D::GetLayerCollisionMask(a).Contains(b));
    solid->layer = 0;  // a layer change is noticed at the next step
    // In 1.6 s a free fall covers about 12 units, so a box that passes through is far below -3,
    // while the solid one has come to rest at half its height.
    Step(80);
    EXPECT_LT(ghost->transform().position().y, -3.0f) << "fell through the ground";
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
    // The setting is made through a static call and not on this scene's objects, so the pair is
    // put back to colliding.
    Physics2D::IgnoreLayerCollision(a, b, false);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(a, b));
}

}  // namespace
