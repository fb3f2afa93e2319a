#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestData.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/RigAnimator.h"
#include "platform/anim/UiRigAnimator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace qb;
using animtest::DataPath;

namespace {

class RigAnimatorTest : public ::testing::Test {
  protected:
    RigAnimator* MakeRig(const std::string& file, const std::string& animation = "",
                         bool loop = true) {
        rt.BeginBuild();
        auto* rig = rt.CreateObject("Rig")->AddComponent<RigAnimator>();
        rig->skeletonData = DataPath(file);
        rig->animationName = animation;
        rig->loop = loop;
        rt.EndBuild();
        return rig;
    }
    // Frames of 0.1 s: the rig advances by exactly that in each frame's late step.
    void Frames(int n) { rt.RunFrames(n, 10.0f); }

    static Transform& Part(RigAnimator* rig, const std::string& name) {
        GameObject* go = rig->FindPartObject(name);
        EXPECT_NE(go, nullptr) << name;
        return go->transform();
    }

    Runtime rt{3};
};

constexpr float kTol = 1e-4f;

}  // namespace

TEST_F(RigAnimatorTest, LoopingAnimationPosesPartsAndWraps) {
    RigAnimator* rig = MakeRig("base.json", "wag");
    int completions = 0;
    rig->onComplete = [&](int track, const std::string& name) {
        EXPECT_EQ(track, 0);
        EXPECT_EQ(name, "wag");
        ++completions;
    };
    // The tail rests at 30 degrees; "wag" adds 0 -> 10 -> 0 over 2 s.
    const struct {
        int frames;  // total so far
        float rotation;
    } samples[] = {{0, 30}, {5, 35}, {10, 40}, {15, 35}, {25, 35}, {30, 40}};
    int done = 0;
    for (const auto& s : samples) {
        Frames(s.frames - done);
        done = s.frames;
        EXPECT_NEAR(Part(rig, "tail").localRotation(), s.rotation, kTol) << s.frames;
    }
    EXPECT_EQ(completions, 1);
    // Children sit at their pivots, composed through their parents.
    EXPECT_NEAR(Part(rig, "tail").localPosition().x, -1.0f, kTol);
    EXPECT_NEAR(Part(rig, "pupil").localPosition().y, 1.5f, kTol);
    EXPECT_EQ(rig->CurrentAnimationName(0), "wag");
}

TEST_F(RigAnimatorTest, NonLoopingAnimationCompletesOnceAndHoldsItsLastPose) {
    RigAnimator* rig = MakeRig("base.json");
    ASSERT_TRUE(rig->SetAnimation(0, "jump", false));
    int entryCompletions = 0;
    rig->GetCurrent(0)->Complete = [&] { ++entryCompletions; };
    Frames(20);
    EXPECT_EQ(entryCompletions, 1);
    EXPECT_TRUE(rig->GetCurrent(0)->complete());
    // Body at y 1 with scaleY 2; the head, one unit up in the body's frame, goes to 1 + 2.
    EXPECT_NEAR(Part(rig, "body").localPosition().y, 1.0f, kTol);
    EXPECT_NEAR(Part(rig, "body").localScale().y, 2.0f, kTol);
    EXPECT_NEAR(Part(rig, "head").localPosition().y, 3.0f, kTol);
    EXPECT_NEAR(Part(rig, "head").localScale().y, 2.0f, kTol);
}

TEST_F(RigAnimatorTest, AnimationSetBeforeTheRigWakesUpIsKept) {
    rt.BeginBuild();
    auto* rig = rt.CreateObject("Hedgehog")->AddComponent<RigAnimator>();
    rig->skeletonData = DataPath("base.json");
    EXPECT_TRUE(rig->SetAnimation(0, "wag", true));  // before the build scope closes
    rt.EndBuild();
    Frames(5);
    EXPECT_EQ(rig->CurrentAnimationName(0), "wag");
    EXPECT_NEAR(Part(rig, "tail").localRotation(), 35.0f, kTol);
}

TEST_F(RigAnimatorTest, HigherTrackOverridesOnlyThePropertiesItKeys) {
    RigAnimator* rig = MakeRig("base.json", "wag");
    rig->SetAnimation(1, "nod", true);
    Frames(5);
    // "nod" keys the tail at -5 and the head's alpha; "wag" still drives nothing else.
    EXPECT_NEAR(Part(rig, "tail").localRotation(), 25.0f, kTol);
    auto* head = rig->FindPartObject("head")->GetComponent<SpriteRenderer>();
    EXPECT_NEAR(head->color.a, 0.5f, kTol);
    rig->ClearTrack(1);
    Frames(5);  // wag at 1.0 s
    EXPECT_NEAR(Part(rig, "tail").localRotation(), 40.0f, kTol);
    EXPECT_EQ(head->color.a, 1.0f);
}

TEST_F(RigAnimatorTest, QueuedAnimationStartsAfterTheCurrentEndsPlusItsDelay) {
    RigAnimator* rig = MakeRig("base.json");
    rig->SetAnimation(0, "jump", false);
    int jumpDone = 0;
    rig->GetCurrent(0)->Complete = [&] { ++jumpDone; };
    ASSERT_TRUE(rig->AddAnimation(0, "wag", true, 0.2f));
    Frames(6);  // 0.6 s: jump ended at 0.5, wag waits until 0.7
    EXPECT_EQ(jumpDone, 1);
    EXPECT_EQ(rig->CurrentAnimationName(0), "jump");
    Frames(6);  // 1.2 s: wag is 0.5 s in
    EXPECT_EQ(rig->CurrentAnimationName(0), "wag");
    EXPECT_NEAR(Part(rig, "tail").localRotation(), 35.0f, kTol);

    // On an empty track a queued animation waits out its delay, showing the setup pose.
    rig->ClearTracks();
    rig->AddAnimation(1, "jump", false, 0.3f);
    Frames(2);
    EXPECT_NEAR(Part(rig, "body").localPosition().y, 0.0f, kTol);
    Frames(3);  // 0.2 s into jump
    EXPECT_NEAR(Part(rig, "body").localPosition().y, 0.4f, kTol);
}

TEST_F(RigAnimatorTest, UnknownAnimationShowsTheSetupPoseAndLogs) {
    RigAnimator* rig = MakeRig("base.json", "wag");
    Frames(5);
    EXPECT_FALSE(rig->SetAnimation(0, "wagg", true));
    EXPECT_TRUE(
        rt.log().Contains("Animation not found: wagg (tests/platform/anim/data/base.json)"));
    Frames(1);
    EXPECT_NEAR(Part(rig, "tail").localRotation(), 30.0f, kTol);
    EXPECT_EQ(rig->CurrentAnimationName(0), "");

    // The same through a reload, which poses at once.
    rt.log().Clear();
    rig->SetAnimation(0, "wag", true);
    Frames(5);
    rig->animationName = "Hurt 3";
    rig->Reload();
    EXPECT_NEAR(Part(rig, "tail").localRotation(), 30.0f, kTol);
    EXPECT_TRUE(rt.log().Contains("Animation not found: Hurt 3"));
}

namespace {
// Swaps its rig's data from inside a frame hook, as a dog's state change does.
class SkinSwapper : public Component {
  public:
    Ref<RigAnimator> rig;
    std::string file, animation;
    std::vector<std::string> partsRightAfter;
    void Update() override {
        if (file.empty()) return;
        rig->SetSkeletonData(file);
        rig->animationName = animation;
        rig->Reload();
        for (GameObject* go : rig->PartObjects())
            partsRightAfter.push_back(go->name + "=" + go->GetComponent<SpriteRenderer>()->sprite);
        file.clear();
    }
};
}  // namespace

TEST_F(RigAnimatorTest, SwappingDataAndReloadingRebuildsThePartsInTheSameFrame) {
    RigAnimator* rig = MakeRig("base.json", "wag");
    Frames(3);
    const Ref<GameObject> oldTail = rig->FindPartObject("tail");
    auto* swapper = rt.CreateObject("Swapper")->AddComponent<SkinSwapper>();
    swapper->rig = rig;
    swapper->file = DataPath("other.json");
    swapper->animation = "rattle";
    Frames(1);
    EXPECT_EQ(swapper->partsRightAfter,
              (std::vector<std::string>{"cup=t/cup.svg", "lid=t/lid.svg"}));
    EXPECT_FALSE(oldTail) << "old parts are gone at once";
    EXPECT_EQ(rig->gameObject().transform().childCount(), 2);
    EXPECT_EQ(rig->CurrentAnimationName(0), "rattle");
    EXPECT_NEAR(Part(rig, "lid").localPosition().y, 1.0f, kTol);

    // A skin that extends the base swaps sprites and keeps the animations.
    swapper->file = DataPath("skin.json");
    swapper->animation = "wag";
    swapper->partsRightAfter.clear();
    Frames(1);
    EXPECT_EQ(swapper->partsRightAfter.front(), "body=t/skin/body.svg");
    EXPECT_EQ(rig->PartObjects().size(), 6u);
}

TEST_F(RigAnimatorTest, PartsKeepDrawOrderSortingAndTheirOwnMasks) {
    RigAnimator* first = MakeRig("base.json", "blink");
    RigAnimator* second = MakeRig("base.json");
    first->sortingOrder = 6;
    Frames(1);
    std::vector<std::string> children;
    for (Transform* t : first->transform().children())
        children.push_back(t->gameObject().name);
    EXPECT_EQ(children, (std::vector<std::string>{"body", "head", "socket", "pupil", "tail"}));
    for (GameObject* go : first->PartObjects())
        EXPECT_EQ(go->GetComponent<SpriteRenderer>()->sortingOrder, 6) << go->name;

    auto groupOf = [](RigAnimator* rig) {
        auto* pupil = rig->FindPartObject("pupil")->GetComponent<SpriteRenderer>();
        auto* mask = rig->FindPartObject("socket")->GetComponent<SpriteMask>();
        EXPECT_NE(mask, nullptr);
        EXPECT_EQ(pupil->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
        EXPECT_EQ(pupil->maskGroup, mask->maskGroup);
        return mask->maskGroup;
    };
    EXPECT_NE(groupOf(first), groupOf(second)) << "one rig's socket must not clip another's pupil";

    // A sprite key swaps the part's sprite and the shape of its mask together.
    Frames(5);
    auto* socket = first->FindPartObject("socket");
    EXPECT_EQ(socket->GetComponent<SpriteRenderer>()->sprite, "t/shut.svg");
    EXPECT_EQ(socket->GetComponent<SpriteMask>()->sprite, "t/shut.svg");
}

TEST_F(RigAnimatorTest, CompleteCallbacksMayChangeOrDestroyTheRig) {
    RigAnimator* rig = MakeRig("base.json");
    rig->SetAnimation(0, "jump", false);
    rig->GetCurrent(0)->Complete = [rig] { rig->SetAnimation(0, "wag", true); };
    Frames(6);
    EXPECT_EQ(rig->CurrentAnimationName(0), "wag");

    RigAnimator* doomed = MakeRig("base.json");
    const Ref<GameObject> object = &doomed->gameObject();
    doomed->SetAnimation(0, "jump", false);
    doomed->SetAnimation(1, "jump", false);  // a second completion in the same update
    int calls = 0;
    doomed->onComplete = [&, doomed](int, const std::string&) {
        ++calls;
        rt.DestroyImmediate(&doomed->gameObject());
    };
    Frames(6);
    EXPECT_FALSE(object);
    EXPECT_EQ(calls, 1);
}

TEST_F(RigAnimatorTest, UiRigPlacesImagesInCanvasUnits) {
    rt.BeginBuild();
    GameObject* panel = rt.CreateObject("DogWin");
    panel->AddComponent<RectTransform>();
    auto* rig = panel->AddComponent<UiRigAnimator>();
    rig->skeletonData = DataPath("base.json");
    rig->animationName = "nod";
    rig->pixelsPerUnit = 100;
    rt.EndBuild();
    rt.RunFrames(5, 10.0f);

    GameObject* head = rig->FindPartObject("head");
    ASSERT_NE(head, nullptr);
    auto* rect = head->GetComponent<RectTransform>();
    auto* image = head->GetComponent<Image>();
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(image, nullptr);
    // The head's pivot (bottom middle) sits one unit up; its centre half a unit above.
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 150}));
    EXPECT_EQ(rect->sizeDelta, (Vec2{100, 100}));
    EXPECT_EQ(image->sprite, "t/head.svg");
    EXPECT_NEAR(image->color.a, 0.5f, kTol);

    // The tail's pivot is its centre: it stays where it is and only turns.
    const Transform& tail = rig->FindPartObject("tail")->transform();
    EXPECT_NEAR(tail.localRotation(), 25.0f, kTol);
    const Vec2 tailAt =
        rig->FindPartObject("tail")->GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_NEAR(tailAt.x, -100.0f, 1e-3f);
    EXPECT_NEAR(tailAt.y, 50.0f, 1e-3f);

    // Parts under a scaled, turned parent move with it: "jump" doubles the body's height.
    rig->SetAnimation(0, "jump", false);
    rt.RunFrames(10, 10.0f);
    // Body 1 up, the head 1 x 2 above it, its centre half its doubled height higher.
    EXPECT_NEAR(rect->anchoredPosition.y, 400.0f, 1e-3f);
    EXPECT_NEAR(rect->sizeDelta.y, 200.0f, 1e-3f);
}

TEST_F(RigAnimatorTest, DesignerFileBuildsARigWithItsFields) {
    ComponentRegistry registry;
    RegisterAnimComponents(registry);
    const Json object = {{"name", "Bee"},
                         {"components",
                          {{{"type", "RigAnimator"},
                            {"skeletonData", DataPath("base.json")},
                            {"animationName", "jump"},
                            {"loop", false},
                            {"timeScale", 2.0},
                            {"sortingOrder", 6}}}}};
    GameObject* bee = ObjectLoader(registry, nullptr).Build(object, JsonContext("bee.json"));
    auto* rig = bee->GetComponent<RigAnimator>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->CurrentAnimationName(0), "jump") << "built after the fields were set";
    Frames(3);  // twice as fast: the 0.5 s jump is over
    EXPECT_TRUE(rig->GetCurrent(0)->complete());
    EXPECT_EQ(rig->FindPartObject("body")->GetComponent<SpriteRenderer>()->sortingOrder, 6);
}
