/*
 * Pins down when and in what order a Runtime acts: hooks within a frame, activation, destruction,
 * reparenting, lookups, sequences, work from other threads and scene loads, plus the random
 * generator. Recorder, UpdateOnly and StepProbe append tagged strings to the shared g_events; a
 * test drives the runtime with Frame or RunFrames and compares that list with the expected one.
 * The fixture empties the list before each test, and some tests empty it again once their objects
 * exist, so that creation hooks do not mix with the frame under study. Sequencer keeps its own
 * marks, stamped with the frame or physics step at which a wait ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Runtime.h"

using namespace qb;

namespace {

// One list for components and systems alike, so that their order relative to each other can be
// compared.
std::vector<std::string> g_events;

// Records every hook it receives, tagged with its own label.
class Recorder : public Component {
  public:
    // Read when a hook fires. Outside a build scope Awake and OnEnable run inside AddComponent, so
    // a label set on the returned pointer comes too late for those two.
    std::string label = "r";
    void Awake() override { g_events.push_back(label + ":Awake"); }
    void OnEnable() override { g_events.push_back(label + ":OnEnable"); }
    void OnDisable() override { g_events.push_back(label + ":OnDisable"); }
    void Start() override { g_events.push_back(label + ":Start"); }
    void Update() override { g_events.push_back(label + ":Update"); }
    void FixedUpdate() override { g_events.push_back(label + ":FixedUpdate"); }
    void LateUpdate() override { g_events.push_back(label + ":LateUpdate"); }
    void OnDestroy() override { g_events.push_back(label + ":OnDestroy"); }
};

// Shows where the callbacks of an engine system fall between the component hooks.
class StepProbe : public EngineSystem {
  public:
    void AfterInput() override { g_events.push_back("sys:AfterInput"); }
    void PhysicsStep(float) override { g_events.push_back("sys:PhysicsStep"); }
    void EndFrame() override { g_events.push_back("sys:EndFrame"); }
};

class RuntimeTest : public ::testing::Test {
  protected:
    // Clearing before a test, not after it, also drops anything recorded while the previous test's
    // runtime was torn down.
    void SetUp() override { g_events.clear(); }
    Runtime rt{7};
};

TEST_F(RuntimeTest, FrameRunsHooksInDocumentedOrder) {
    rt.AddSystem(std::make_unique<StepProbe>());
    auto* go = rt.CreateObject("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    g_events.clear();
    // Two frames at 60 fps: 0.0333 s accumulates one 0.02 s physics step in the second frame.
    rt.Frame(1.0f / 60);
    // 1/60 s is about 0.0167 s, short of the 0.02 s step, so no physics hook appears. Start waits
    // for the first frame and comes just before the first Update.
    EXPECT_EQ(g_events, (std::vector<std::string>{"sys:AfterInput", "r:Start", "r:Update",
                                                  "r:LateUpdate", "sys:EndFrame"}));
    g_events.clear();
    rt.Frame(1.0f / 60);
    // The step leaves about 0.0133 s for later frames. FixedUpdate runs ahead of PhysicsStep, so
    // what a component sets there is in place for that same step, and Start is not repeated.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"sys:AfterInput", "r:FixedUpdate", "sys:PhysicsStep",
                                        "r:Update", "r:LateUpdate", "sys:EndFrame"}));
    EXPECT_EQ(rt.clock().physicsStepCount, 1);
}

TEST_F(RuntimeTest, BuildScopeDelaysCreationHooksUntilFieldsAreSet) {
    rt.BeginBuild();
    // Without the open scope, Awake would already have run here and recorded the default label
    // "r".
    auto* r = rt.CreateObject("a")->AddComponent<Recorder>();
    r->label = "designer";
    EXPECT_TRUE(g_events.empty());
    rt.EndBuild();
    EXPECT_EQ(g_events, (std::vector<std::string>{"designer:Awake", "designer:OnEnable"}));
}

TEST_F(RuntimeTest, InactiveObjectsAwakeOnFirstActivation) {
    auto* parent = rt.CreateObject("p");
    parent->SetActive(false);
    // The child's own flag stays on; the inactive parent alone holds back its hooks, through a
    // whole frame, until the parent is activated.
    auto* child = rt.CreateObject("c", &parent->transform());
    child->AddComponent<Recorder>();
    rt.Frame(1.0f / 60);
    EXPECT_TRUE(g_events.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    g_events.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:OnDisable"}));
    EXPECT_EQ(rt.Find("c"), nullptr) << "Find sees active objects only";
}

TEST_F(RuntimeTest, DestroyIsDeferredToEndOfFrameAndHandlesGoEmpty) {
    auto* go = rt.CreateObject("a");
    auto* child = rt.CreateObject("child", &go->transform());
    // Both handles are taken before the destruction. The second points at a component on the
    // child, so it also shows that destroying an object takes its children and their components
    // along.
    Ref<GameObject> ref(go);
    Ref<Recorder> comp(child->AddComponent<Recorder>());
    rt.Destroy(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(go->destroyPending());
    rt.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(g_events.back(), "r:OnDestroy");
    // A new object reusing the slot does not revive the old handle.
    auto* other = rt.CreateObject("b");
    EXPECT_FALSE(ref);
    // A handle made from the new object works, so the old one is empty because it belongs to the
    // earlier object, not because the slot is unusable.
    EXPECT_EQ(Ref<GameObject>(other).get(), other);
}

TEST_F(RuntimeTest, DestroyImmediateRunsHooksAtOnce) {
    auto* go = rt.CreateObject("a");
    go->AddComponent<Recorder>();
    // Drops the Awake and OnEnable that AddComponent has just recorded.
    g_events.clear();
    rt.DestroyImmediate(go);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(rt.objectCount(), 0u);
}

TEST_F(RuntimeTest, TransformKeepsWorldPoseWhenReparenting) {
    auto* parent = rt.CreateObject("p");
    parent->transform().SetPosition(Vec3{2, 1, 0});
    parent->transform().SetRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = rt.CreateObject("c");
    child->transform().SetPosition(Vec3{3, 3, 0});
    // The flag asks for the world pose to be kept, so new local values must be derived. The offset
    // (1, 2) from the parent, turned back by 90 degrees, is (2, -1), and divided by the scale 2 it
    // is (1, -0.5). Local rotation becomes -90 and local scale 0.5.
    child->transform().SetParent(&parent->transform(), true);
    EXPECT_NEAR(child->transform().position().x, 3, 1e-5);
    EXPECT_NEAR(child->transform().position().y, 3, 1e-5);
    EXPECT_NEAR(child->transform().rotation(), 0, 1e-5);
    EXPECT_NEAR(child->transform().lossyScale().x, 1, 1e-5);
    // Without keeping the world pose the local values stay and the world pose moves.
    auto* other = rt.CreateObject("o");
    other->transform().SetLocalPosition({1, 0, 0});
    other->transform().SetParent(&parent->transform(), false);
    // Local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (2, 1) to (2,
    // 3). InverseTransformPoint below undoes these steps in reverse and returns (1, 0).
    EXPECT_NEAR(other->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(other->transform().position().y, 3, 1e-5);
    const Vec2 back = parent->transform().InverseTransformPoint(other->transform().position().xy());
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST_F(RuntimeTest, ComponentLookupsSearchChildrenAndAncestors) {
    auto* root = rt.CreateObject("root");
    auto* mid = rt.CreateObject("mid", &root->transform());
    auto* leaf = rt.CreateObject("leaf", &mid->transform());
    auto* rec = mid->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), rec);
    EXPECT_EQ(leaf->GetComponent<Recorder>(), nullptr);
    // Only the middle object carries the component. Once it is inactive, the search from the root
    // passes over it unless asked to include inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
}

class Sequencer : public Component {
  public:
    std::vector<std::string> marks;
    // Runs at once up to the first co_await, then resumes at the moment each wait ends. It reaches
    // marks through this, so the component has to exist whenever it resumes. The last mark counts
    // physics steps, the others frames.
    Sequence Timed() {
        marks.push_back("start@" + std::to_string(Time().frameCount));
        co_await Wait(0.5);
        marks.push_back("waited@" + std::to_string(Time().frameCount));
        co_await NextFrame();
        marks.push_back("next@" + std::to_string(Time().frameCount));
        co_await NextPhysicsStep();
        marks.push_back("step@" + std::to_string(Time().physicsStepCount));
    }
};

// Overrides only Update; the runtime learns it has no late hook and stops asking.
class UpdateOnly : public Component {
  public:
    std::string label = "u";
    void Update() override { g_events.push_back(label + ":Update"); }
};

TEST_F(RuntimeTest, HooksReachOnlyComponentsThatHaveThemInCreationOrderAfterPauses) {
    GameObject* a = rt.CreateObject("A");
    a->AddComponent<UpdateOnly>()->label = "a";
    GameObject* parent = rt.CreateObject("P");
    GameObject* b = rt.CreateObject("B", &parent->transform());
    auto* bu = b->AddComponent<UpdateOnly>();
    bu->label = "b";
    Recorder* rec = b->AddComponent<Recorder>();
    rec->label = "r";
    // Two frames first, so that r:Start is over and the compared frames hold nothing but the
    // recurring hooks.
    rt.Frame(1 / 60.0f);
    rt.Frame(1 / 60.0f);

    // Returns the hooks of one frame without FixedUpdate. A frame of 1/60 s may or may not contain
    // a 0.02 s physics step, so those entries would make the expected lists depend on the frame
    // number.
    auto frameEvents = [&] {
        g_events.clear();
        rt.Frame(1 / 60.0f);
        std::vector<std::string> frame;
        for (const std::string& e : g_events)
            if (e.find("Fixed") == std::string::npos) frame.push_back(e);
        return frame;
    };
    using Events = std::vector<std::string>;
    // Grouped by hook first, then by creation: all Update calls come before the LateUpdate, even
    // though b and r sit on the same object.
    EXPECT_EQ(frameEvents(), (Events{"a:Update", "b:Update", "r:Update", "r:LateUpdate"}));
    // Disabled components and inactive subtrees are skipped, not forgotten.
    bu->SetEnabled(false);
    parent->SetActive(false);
    EXPECT_EQ(frameEvents(), (Events{"a:Update"}));
    // Asked a second time to show that the skipping holds beyond the first frame after the change.
    EXPECT_EQ(frameEvents(), (Events{"a:Update"}));
    parent->SetActive(true);
    bu->SetEnabled(true);
    // rec comes back when the parent is activated and bu only after that, yet b still precedes r:
    // the order follows creation, not the moment of enabling.
    EXPECT_EQ(frameEvents(), (Events{"a:Update", "b:Update", "r:Update", "r:LateUpdate"}));
    // A component added later comes after the older ones; a destroyed one is gone.
    GameObject* c = rt.CreateObject("C");
    c->AddComponent<UpdateOnly>()->label = "c";
    rt.DestroyImmediate(a);
    rt.Frame(1 / 60.0f);  // c starts
    EXPECT_EQ(frameEvents(), (Events{"b:Update", "r:Update", "c:Update", "r:LateUpdate"}));
}

// Being final, it can have no subclass, so a lookup that matches the exact type finds whatever a
// lookup by inheritance would.
class Marker final : public Component {
  public:
    int id = 0;
};

TEST_F(RuntimeTest, FindObjectsOfAFinalTypeKeepsObjectOrderAndSkipsInactiveAndDestroyed) {
    GameObject* a = rt.CreateObject("A");
    GameObject* b = rt.CreateObject("B");
    GameObject* c = rt.CreateObject("C");
    // Attached in the order B, A, C, A, unlike the objects' creation order. The expected 1, 11, 2,
    // 3 therefore shows that results go by object first and by attachment within one object.
    b->AddComponent<Marker>()->id = 2;
    a->AddComponent<Marker>()->id = 1;
    c->AddComponent<Marker>()->id = 3;
    a->AddComponent<Marker>()->id = 11;  // a second one on A, attached last
    auto ids = [&](bool includeInactive) {
        std::vector<int> out;
        for (const Marker* m : rt.FindObjectsOfType<Marker>(includeInactive))
            out.push_back(m->id);
        return out;
    };
    EXPECT_EQ(ids(false), (std::vector<int>{1, 11, 2, 3}));
    b->SetActive(false);
    EXPECT_EQ(ids(false), (std::vector<int>{1, 11, 3}));
    EXPECT_EQ(ids(true), (std::vector<int>{1, 11, 2, 3}));
    // GetComponent yields the first of A's two markers, id 1. Removing it leaves A and its second
    // marker, id 11, in place.
    rt.DestroyImmediate(a->GetComponent<Marker>());
    rt.Destroy(c);
    EXPECT_EQ(ids(true), (std::vector<int>{11, 2, 3}));  // C goes at the end of the frame
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(ids(true), (std::vector<int>{11, 2}));
    // A lookup by the base type finds the two markers left and nothing more, so transforms are not
    // reported as components.
    EXPECT_EQ(rt.FindObjectsOfType<Component>(true).size(), 2u);
}

TEST_F(RuntimeTest, ActiveInHierarchyFollowsEveryActivationAndReparenting) {
    GameObject* root = rt.CreateObject("Root");
    GameObject* mid = rt.CreateObject("Mid", &root->transform());
    GameObject* leaf = rt.CreateObject("Leaf", &mid->transform());
    GameObject* other = rt.CreateObject("Other");
    EXPECT_TRUE(leaf->activeInHierarchy());
    root->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Moves Leaf from under the inactive Root to an active object, so its state has to be worked
    // out again on reparenting. Mid stays behind and stays inactive.
    leaf->transform().SetParent(&other->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_FALSE(mid->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Without a parent, Leaf's own flag decides, and that was never switched off.
    leaf->transform().SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    root->SetActive(true);
    mid->SetActive(false);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(mid->activeInHierarchy());
    // A second runtime's changes are seen too.
    Runtime second{1};
    GameObject* far = second.CreateObject("Far");
    EXPECT_TRUE(far->activeInHierarchy());
    far->SetActive(false);
    EXPECT_FALSE(far->activeInHierarchy());
    EXPECT_FALSE(mid->activeInHierarchy());
}

TEST_F(RuntimeTest, SequencesWaitGameTimeFramesAndPhysicsSteps) {
    auto* s = rt.CreateObject("s")->AddComponent<Sequencer>();
    s->StartSequence(s->Timed());
    // The part before the first wait has run inside StartSequence, before any frame.
    EXPECT_EQ(s->marks, (std::vector<std::string>{"start@0"}));
    // 29 frames are about 0.483 s, just short of the 0.5 s wait.
    rt.RunFrames(29);
    EXPECT_EQ(s->marks.size(), 1u);
    rt.RunFrames(1);  // frame 30: 0.5 s of game time have passed
    rt.RunFrames(3);
    // The wait ends in frame 30 and NextFrame in frame 31. By then 31/60 s = 0.517 s has allowed
    // 25 physics steps; frame 32 reaches 0.533 s and brings step 26, which the last wait resumes
    // on.
    EXPECT_EQ(s->marks, (std::vector<std::string>{"start@0", "waited@30", "next@31", "step@26"}));
}

TEST_F(RuntimeTest, SequencesStopWithTheirOwnerAndGameTimeRespectsTimeScale) {
    auto* go = rt.CreateObject("s");
    auto* s = go->AddComponent<Sequencer>();
    s->StartSequence(s->Timed());
    rt.clock().timeScale = 0.0f;
    rt.RunFrames(60);
    EXPECT_EQ(s->marks.size(), 1u) << "paused game time holds the wait";
    rt.clock().timeScale = 1.0f;
    go->SetActive(false);  // deactivation stops the object's sequences
    // Sixty frames at normal speed are twice the 0.5 s wait. Since no mark is added and nothing is
    // left running, the sequence was ended, not merely held.
    rt.RunFrames(60);
    EXPECT_EQ(s->marks.size(), 1u);
    EXPECT_EQ(rt.scheduler().running(), 0u);
}

// The handle is a by-value parameter and so lives in the coroutine's own frame, whereas times is a
// plain pointer whose vector must outlive the sequence. The target can vanish during a wait, so it
// is checked after each one and before the time is stored.
Sequence AsyncReleaser(Ref<GameObject> target, std::vector<double>* times) {
    for (int i = 0; i < 3; ++i) {
        co_await WaitRealtime(0.3);
        if (!target) co_return;  // the scene went away: end quietly
        times->push_back(Time().realtimeSinceStartup);
    }
}

TEST_F(RuntimeTest, AsyncSequencesUseRealTimeAndOutliveNoOwner) {
    auto* go = rt.CreateObject("hive");
    std::vector<double> times;
    RunAsync(AsyncReleaser(go, &times));
    rt.clock().timeScale = 0.0f;  // real time runs on while the game is paused
    // 37 frames are about 0.617 s: past two waits of 0.3 s, short of the third at about 0.9 s.
    rt.RunFrames(37);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.3, 1.0 / 60);
    rt.DestroyImmediate(go);
    // Runs on to about 1.1 s, so the third wait ends after its target is gone. The sequence then
    // returns without adding a time, and the scheduler is empty.
    rt.RunFrames(30);
    EXPECT_EQ(times.size(), 2u);
    EXPECT_EQ(rt.scheduler().running(), 0u);
}

TEST_F(RuntimeTest, DispatcherRunsWorkFromOtherThreadsOnTheMainThread) {
    int value = 0;
    std::thread worker([&] { rt.dispatcher().Post([&] { value = 42; }); });
    // After the join Post has returned, so a value still at 0 proves that posting alone does not
    // run the work. It also rules out a race on value.
    worker.join();
    EXPECT_EQ(value, 0);
    rt.RunFrames(1);
    EXPECT_EQ(value, 42);
}

TEST_F(RuntimeTest, SceneLoadCompletesOnALaterFrameAndKeepsPersistentObjects) {
    rt.scenes().Register("A", [](Runtime& r) { r.CreateObject("fromA"); });
    rt.scenes().Register("B", [](Runtime& r) { r.CreateObject("fromB"); });
    auto* keep = rt.CreateObject("root");
    // Exempts the object from the clearing that comes with a scene load; fromA, not marked so, is
    // gone once B is loaded.
    rt.DontDestroyOnLoad(keep);
    auto load = rt.scenes().LoadSceneAsync("A");
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(rt.Find("fromA"), nullptr) << "never synchronous";
    rt.RunFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_NE(rt.Find("fromA"), nullptr);
    rt.scenes().LoadSceneAsync("B");
    rt.RunFrames(2);
    EXPECT_EQ(rt.Find("fromA"), nullptr);
    EXPECT_NE(rt.Find("fromB"), nullptr);
    EXPECT_NE(rt.Find("root"), nullptr);
    EXPECT_EQ(rt.scenes().history(), (std::vector<std::string>{"A", "B"}));
    // An unknown name is reported in the log at once, without a frame having to pass.
    rt.scenes().LoadSceneAsync("Nowhere");
    EXPECT_TRUE(rt.log().Contains("Nowhere"));
}

TEST(Random, RangesHonourTheirEndsAndReproduce) {
    Random a(5), b(5);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "upper end of an integer range is excluded";
        const float f = a.Range(2.0f, 2.5f);
        // The result is not needed, but the call keeps b level with a. Without it the two
        // generators would be at different points when the next integers are compared.
        b.Range(2.0f, 2.5f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 2.5f);
        sawLow |= v == 0;
        // With 3 excluded, 2 is the largest value that can come up. Seeing both 0 and 2 shows that
        // neither end of the range is lost.
        sawHigh |= v == 2;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives back its lower end.
    EXPECT_EQ(a.Range(4, 4), 4);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LE(a.InsideUnitCircle().SqrLength(), 1.0f);
        const Vec3 p = a.InsideUnitSphere();
        EXPECT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
    }
}

// Misuse that would otherwise pass unnoticed is refused and named in the log with its fix.
TEST_F(RuntimeTest, MisuseIsRefusedAndLoggedWithTheFix) {
    auto* root = rt.CreateObject("root");
    auto* child = rt.CreateObject("child");
    child->transform().SetParent(&root->transform());
    // Would make root a descendant of its own child, a loop that walks up or down the tree would
    // not get out of. The call changes nothing, so root stays without a parent.
    root->transform().SetParent(&child->transform());
    EXPECT_EQ(root->transform().parent(), nullptr);
    EXPECT_TRUE(rt.log().Contains("'root' cannot go under 'child', which is inside it"));
    root->transform().SetParent(&root->transform());
    EXPECT_TRUE(rt.log().Contains("which is itself"));

    rt.EndBuild();
    EXPECT_TRUE(rt.log().Contains("EndBuild without BeginBuild"));
    rt.BeginBuild();  // the stray EndBuild must not have unbalanced the next scope
    auto* late = rt.CreateObject("late")->AddComponent<Recorder>();
    // Had the stray call taken a scope count to -1, BeginBuild would have raised it only to 0, and
    // the hooks would have run inside AddComponent.
    EXPECT_TRUE(g_events.empty()) << "hooks wait for the scope to close";
    rt.EndBuild();
    EXPECT_EQ(g_events.front(), "r:Awake");
    late->gameObject().SetActive(false);

    auto* s = child->AddComponent<Sequencer>();
    child->SetActive(false);
    s->StartSequence(s->Timed());
    // Not even the part before the first wait has run, unlike on an active object, where the start
    // mark is set immediately.
    EXPECT_TRUE(s->marks.empty());
    EXPECT_TRUE(rt.log().Contains("'child' is inactive, so the sequence does not run"));
}

}  // namespace
