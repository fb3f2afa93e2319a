/*
 * Follows a stroke from press to release through DrawingManager: whether the press is accepted,
 * which points are kept, when the line object is made, discarded or finished, and which sounds
 * play. A finished line shows up in DrewLines, while line() gives the current line object, so the
 * two together tell a stroke in progress from a finished or discarded one. Press, MoveTo and
 * Release stand for the finger, and their order matters, since the manager reacts to changes from
 * one frame to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/DestroyPath.h"
#include "drawing/DrawingManager.h"
#include "drawing/DrawingScene.h"
#include "drawing/FreezeMoving.h"
#include "platform/physics/CircleCollider2D.h"

namespace {

using qb::Vec2;

// Free sky below the HUD, and the dog (tag "Dogs") standing on the floor.
constexpr Vec2 kSky{-2.0f, 2.8f};
constexpr Vec2 kOnDog{1.9f, -4.4f};

// Pins how the forbidden list is read: it is split at commas, and each entry must equal the
// collider's tag exactly. Blanks are not trimmed, so "Dogs, Lava" forbids "Dogs" and " Lava" but
// lets "Lava" through.
TEST(StrokeCaptureTest, PressesOnForbiddenTagsAreRefused) {
    const struct {
        const char* tagCantDraw;
        const char* tagUnderFinger;
        bool refused;
    } cases[] = {
        {"", "Dogs", false},  // the only forbidden tag is "", which no collider has
        {"Dogs,Lava", "Dogs", true},   {"Dogs,Lava", "Lava", true},  {"Dogs, Lava", "Dogs", true},
        {"Dogs, Lava", "Lava", false},  // the entry is " Lava", blank included
        {"Dogs, Lava", " Lava", true}, {"Dogs,Lava", "dogs", false},  // case matters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tagCantDraw) + " / " + c.tagUnderFinger);
        DrawingScene s([&](DrawingManager& d) { d.tagCantDraw = c.tagCantDraw; });
        // The dog is given the tag of the case, so one spot on the screen serves for all of them.
        s.rt.Find("Dog")->tag = c.tagUnderFinger;
        s.Press(kOnDog);
        EXPECT_EQ(s.manager().isStartInObject, c.refused);
        EXPECT_EQ(s.line() == nullptr, c.refused);
        EXPECT_TRUE(s.Logged(c.tagUnderFinger)) << "the tags under the finger are logged";
        EXPECT_EQ(s.CountEffects("Draw"), c.refused ? 1u : 2u)
            << "the press plays Draw; only a started stroke plays it again while held";
        EXPECT_TRUE(FreezeMoving::freeze) << "every press freezes, refused or not";
        s.Release();
        EXPECT_TRUE(s.gcon().DrewLines.empty());
        EXPECT_EQ(s.line(), nullptr) << "a tap leaves no line either way";
    }
}

TEST(StrokeCaptureTest, AHeldRefusedPressStartsTheStrokeWhereTheFingerIsFree) {
    DrawingScene s([](DrawingManager& d) { d.tagCantDraw = "Dogs"; });
    s.Press(kOnDog);
    s.MoveTo({1.8f, -4.2f});  // still on the dog
    EXPECT_EQ(s.line(), nullptr);
    EXPECT_EQ(s.CountEffects("Draw"), 1u);

    // 0.7 to the left of the point pressed on the dog, at the same height, where no forbidden
    // collider is under the finger.
    const Vec2 free{1.2f, -4.4f};
    s.MoveTo(free);
    ASSERT_NE(s.line(), nullptr) << "the stroke starts on the first free frame";
    EXPECT_EQ(s.line()->name, "Drawing0");
    // A single point, at the free spot: neither the refused press nor the move across the dog has
    // left a point behind.
    ASSERT_EQ(s.manager().newVerticies_.size(), 1u);
    EXPECT_NEAR(s.manager().newVerticies_[0].x, free.x, 1e-3);
    EXPECT_NEAR(s.manager().newVerticies_[0].y, free.y, 1e-3);
    EXPECT_EQ(s.CountEffects("Draw"), 1u) << "no sound on the frame the stroke restarts";

    s.MoveTo({1.0f, -4.4f});
    EXPECT_EQ(s.CountEffects("Draw"), 2u) << "Draw comes one frame later";
    for (const Vec2 p : DrawingScene::Segment({1.0f, -4.4f}, {-1.0f, -4.4f}, 20))
        s.MoveTo(p);
    s.Release();
    EXPECT_EQ(s.gcon().DrewLines.size(), 1u);
    EXPECT_EQ(s.CountEffects("Draw_Done"), 1u);
}

TEST(StrokeCaptureTest, ATapIsDiscardedAndTheNextLineTakesTheNextNumber) {
    DrawingScene s;
    s.Press(kSky);
    ASSERT_NE(s.line(), nullptr) << "the line object is made on the press";
    EXPECT_EQ(s.line()->name, "Drawing0");
    s.Release();
    EXPECT_EQ(s.line(), nullptr) << "and destroyed on the release";
    EXPECT_TRUE(s.gcon().DrewLines.empty());
    EXPECT_EQ(s.CountEffects("Draw_Done"), 0u);
    EXPECT_EQ(DrawingManager::cloneNumber, 1) << "a discard does not give the number back";

    // 2 units long, enough for the line to be kept, unlike the tap before it.
    s.Stroke(DrawingScene::Segment(kSky, kSky + Vec2{2.0f, 0.0f}, 20));
    ASSERT_NE(s.line(), nullptr);
    EXPECT_EQ(s.line()->name, "Drawing1");
    EXPECT_EQ(s.gcon().DrewLines.size(), 1u);
    EXPECT_EQ(s.CountEffects("Draw_Done"), 1u);
}

TEST(StrokeCaptureTest, DrawingIsOpenOnlyBetweenPreparationAndTheFirstLine) {
    // Without the wait the scene is handed over while the level still prepares, which the first
    // half of the test needs.
    DrawingScene s({}, /*waitForDrawing=*/false);
    ASSERT_TRUE(s.gcon().prepare);
    s.Press(kSky);
    EXPECT_EQ(s.line(), nullptr) << "closed while the level prepares";
    // The finger stays down while preparation ends. The moves after it are therefore a held press,
    // not a new one, and must not open a stroke.
    s.Frames(10);
    ASSERT_FALSE(s.gcon().prepare);
    for (const Vec2 p : DrawingScene::Segment(kSky, kSky + Vec2{2.0f, 0.0f}, 10))
        s.MoveTo(p);
    EXPECT_EQ(s.line(), nullptr) << "a press seen before the opening starts nothing";
    s.Release();
    EXPECT_TRUE(s.gcon().DrewLines.empty());

    s.Stroke(DrawingScene::Segment(kSky, kSky + Vec2{2.0f, 0.0f}, 20));
    ASSERT_EQ(s.gcon().DrewLines.size(), 1u);
    EXPECT_TRUE(s.gcon().playing) << "the finished line starts the level";
    // Taken before the second stroke, so that the comparison at the end catches a sound of any
    // kind, not just Draw.
    const size_t effects = s.Effects().size();
    s.Stroke(DrawingScene::Segment({-2.0f, 0.0f}, {1.0f, 0.0f}, 20));
    EXPECT_EQ(s.gcon().DrewLines.size(), 1u) << "one line per level";
    EXPECT_EQ(s.line()->name, "Drawing0");
    EXPECT_EQ(s.Effects().size(), effects) << "a closed manager plays nothing";
}

// The length limit is crossed while the finger is held; the line is finished on the next
// frame, held or lifted, exactly once and without the release sound.
TEST(StrokeCaptureTest, TheLengthLimitFinishesTheLineOnTheFrameAfterItIsCrossed) {
    for (const bool releaseRightAfter : {false, true}) {
        SCOPED_TRACE(releaseRightAfter ? "released on the next frame" : "held on");
        DrawingScene s([](DrawingManager& d) {
            d.lenghLimit = 1.0f;
            d.isPermanent = false;
            // 5 s is far longer than the few frames run below, so the line cannot expire while its
            // lifetime component is still being read through a raw pointer.
            d.lifeTime = 5.0f;
        });
        s.Press(kSky);
        Vec2 finger = kSky;
        // Moves in steps of 0.1 until the manager itself reports the limit, so the test does not
        // depend on how many points it keeps. No line may be finished inside the loop, not even on
        // the move that crosses the limit; the guard on x ends the loop after at most about 50
        // steps if the length stops growing.
        while (s.manager().lineLength < 1.0f) {
            ASSERT_LT(finger.x, 3.0f) << "the limit was never reached";
            finger.x += 0.1f;
            s.MoveTo(finger);
            EXPECT_TRUE(s.gcon().DrewLines.empty());
        }
        // The length and the point count at the crossing are kept, because the next frame must
        // finish the line without adding to either.
        const float crossedAt = s.manager().lineLength;
        const size_t points = s.manager().newVerticies_.size();
        if (releaseRightAfter) {
            s.Release();
        } else {
            s.MoveTo(finger + Vec2{0.1f, 0.0f});
        }
        ASSERT_EQ(s.gcon().DrewLines.size(), 1u);
        EXPECT_EQ(s.manager().newVerticies_.size(), points) << "no point past the limit";
        EXPECT_FLOAT_EQ(s.manager().lineLength, crossedAt);
        auto* lifetime = s.line()->GetComponent<DestroyPath>();
        // Time for a wrongly armed line to show itself: while the finger is still down, canDestroy
        // has to stay false.
        s.Frames(2);
        EXPECT_EQ(lifetime->canDestroy, releaseRightAfter)
            << "a line finished while held is armed by the next release";
        if (!releaseRightAfter) {
            // Half a unit further with the finger still down, then the lift: the finished line
            // must be armed by it, but neither extended nor finished a second time.
            s.MoveTo(finger + Vec2{0.5f, 0.0f});
            s.Release();
            EXPECT_TRUE(lifetime->canDestroy);
        }
        EXPECT_EQ(s.gcon().DrewLines.size(), 1u);
        EXPECT_EQ(s.CountEffects("Draw_Done"), 0u);
    }
}

TEST(StrokeCaptureTest, WithoutTheCombinedKeyNoPointIsAddedYetDrawPlays) {
    for (const bool keyHeld : {false, true}) {
        SCOPED_TRACE(keyHeld ? "key held" : "key not held");
        DrawingScene s([](DrawingManager& d) {
            d.useCombinedClick = true;
            d.combinedKey = "LeftShift";
        });
        if (keyHeld) s.rt.input().KeyDown("LeftShift");
        s.Press(kSky);
        for (const Vec2 p : DrawingScene::Segment(kSky, kSky + Vec2{2.0f, 0.0f}, 10))
            s.MoveTo(p);
        // A started press accounts for two, as in the test of refused presses, which leaves eleven
        // for the moves. The count is the same with and without the key, so the sound says nothing
        // about whether points are being added.
        EXPECT_EQ(s.CountEffects("Draw"), 13u) << "the press and every held frame";
        EXPECT_EQ(s.manager().newVerticies_.size() > 1, keyHeld);
        s.Release();
        // With no more than its first point the stroke is treated like a tap, so nothing is added
        // to DrewLines.
        EXPECT_EQ(s.gcon().DrewLines.size(), keyHeld ? 1u : 0u);
    }
}

TEST(StrokeCaptureTest, ThePointerIsSolidOnlyWhileAFollowTheEdgeStrokeIsDrawn) {
    const struct {
        overlapHandlingChoices mode;
        bool solidWhileDrawing;
    } cases[] = {
        {overlapHandlingChoices::Follow_The_Edge, true},
        {overlapHandlingChoices::Cut_After_Collision, false},
        {overlapHandlingChoices::None, false},
    };
    for (const auto& c : cases) {
        DrawingScene s([&](DrawingManager& d) { d.overlapHandling = c.mode; });
        // The pointer's collider is watched through the whole stroke: a trigger before the press,
        // solid during it in one mode only, a trigger again after the release.
        auto* circle = s.manager().mousePointer->GetComponent<qb::CircleCollider2D>();
        EXPECT_TRUE(circle->isTrigger());
        s.Press(kSky);
        EXPECT_EQ(!circle->isTrigger(), c.solidWhileDrawing);
        // The press also sizes the pointer to the line's end width, whatever the overlap mode is.
        const qb::Vec3 scale = s.manager().mousePointer->transform().localScale();
        EXPECT_FLOAT_EQ(scale.x, s.manager().widthEnd);
        EXPECT_FLOAT_EQ(scale.z, s.manager().widthEnd);
        for (const Vec2 p : DrawingScene::Segment(kSky, kSky + Vec2{2.0f, 0.0f}, 10))
            s.MoveTo(p);
        s.Release();
        EXPECT_TRUE(circle->isTrigger()) << "a trigger again once the line is finished";
    }
}

// A pause panel closing the drawing mid-stroke: the manager never sees that release. The
// next stroke must neither keep the half-built line nor measure from its old points.
TEST(StrokeCaptureTest, AStrokeCutOffByAPauseGivesWayToTheNextOne) {
    DrawingScene s;
    s.Press(kSky);
    for (const Vec2 p : DrawingScene::Segment(kSky, {0.0f, 2.8f}, 20))
        s.MoveTo(p);
    // Held as a Ref because the next stroke destroys this object; line() will by then give the new
    // one.
    qb::Ref<qb::GameObject> unfinished = s.line();
    ASSERT_GT(s.manager().posCount, 5);
    // Set before the release, so that the manager is closed when the finger lifts and misses it.
    s.gcon().pausing = true;
    s.Release();
    s.Frames(3);
    s.gcon().pausing = false;
    s.Frame();

    s.Stroke(DrawingScene::Segment({-2.0f, 0.0f}, {0.0f, 0.5f}, 20));
    EXPECT_FALSE(unfinished) << "the half-built line is gone";
    ASSERT_EQ(s.gcon().DrewLines.size(), 1u);
    // The cut-off line had already taken number 0, and as with a tap the number is not reused.
    EXPECT_EQ(s.line()->name, "Drawing1");
    EXPECT_NEAR(s.manager().newVerticies_.front().y, 0.0f, 1e-3);
    // The new stroke is hypot(2, 0.5) = 2.06 long. Measuring on from the old stroke's end at (0,
    // 2.8) to the new start at (-2, 0) would add about 3.4, far outside the tolerance of 0.3.
    EXPECT_NEAR(s.manager().lineLength, std::hypot(2.0f, 0.5f), 0.3f)
        << "measured along the new stroke only";
    // Just the new line hangs under "Lines", so the half-built one has not stayed behind in the
    // hierarchy.
    EXPECT_EQ(s.rt.Find("Lines")->transform().childCount(), 1);
}

}  // namespace
