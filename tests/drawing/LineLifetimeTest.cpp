/*
 * Plays strokes into a DrawingScene frame by frame and checks two things that hang on the press
 * and the release: when DestroyPath may start a line's countdown, and when FreezeMoving holds
 * other bodies still. Settings go in through the callback each scene is built with. Time is
 * counted in frames of 1/60 s, so the number of frames run before a check is part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include "drawing/DestroyPath.h"
#include "drawing/DrawingManager.h"
#include "drawing/DrawingScene.h"
#include "drawing/FreezeMoving.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using qb::Vec2;

constexpr Vec2 kSky{-2.0f, 2.8f};  // free sky below the HUD
constexpr Vec2 kOnDog{1.9f, -4.4f};

TEST(LineLifetimeTest, ALineLivesItsLifetimeFromTheReleaseUnlessPermanent) {
    const struct {
        bool permanent;
        float lifeTime;
        bool removed;
    } cases[] = {
        {false, 3.0f, true},
        {true, 3.0f, false},
        {false, 0.0f, false},  // no lifetime: never removed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.permanent) + " " + std::to_string(c.lifeTime));
        DrawingScene s([&](DrawingManager& d) {
            d.isPermanent = c.permanent;
            d.lifeTime = c.lifeTime;
        });
        s.Press(kSky);
        for (const Vec2 p : DrawingScene::Segment(kSky, {0.0f, 2.8f}, 20))
            s.MoveTo(p);
        s.Frames(120);  // holding the finger: the countdown waits for the release
        // A Ref turns false once its object is destroyed, so the checks below can ask whether the
        // line still exists, which a raw pointer could not tell.
        qb::Ref<qb::GameObject> line = s.line();
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->GetComponent<DestroyPath>()->canDestroy);
        s.Release();  // the release frame counts the first 1/60 s
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->GetComponent<DestroyPath>()->canDestroy);
        s.Frames(178);  // 179 frames since the release, one short of 3 s
        EXPECT_TRUE(line);
        // Now 181 frames since the release, 181 / 60 = 3.02 s, so the 3 s lifetime has run out
        // with a little room for rounding in the summed frame times.
        s.Frames(2);
        EXPECT_EQ(!line, c.removed);
        if (!c.removed) {
            s.Frames(300);
            EXPECT_TRUE(line);
        }
    }
}

TEST(LineLifetimeTest, AReleaseArmsOnlyTheNewestLine) {
    DrawingScene s([](DrawingManager& d) {
        d.isPermanent = false;
        d.lifeTime = 1.0f;
        d.tagCantDraw = "Dogs";
    });
    qb::GameObject* older = s.manager().path.Spawn();
    older->name = "Drawing0";
    qb::GameObject* newest = s.manager().path.Spawn();
    newest->name = "Drawing1";
    // Agrees with the two names above: the count is one past the number of the newest line, as it
    // would be after two real strokes.
    DrawingManager::cloneNumber = 2;
    s.Frame();
    s.Press(kOnDog);  // refused: only the release matters here
    s.Release();
    EXPECT_FALSE(older->GetComponent<DestroyPath>()->canDestroy);
    EXPECT_TRUE(newest->GetComponent<DestroyPath>()->canDestroy);
    qb::Ref<qb::GameObject> olderRef = older, newestRef = newest;
    // 90 frames are 1.5 s, past the 1 s lifetime, so the older line would be gone as well had the
    // release armed it.
    s.Frames(90);
    EXPECT_TRUE(olderRef);
    EXPECT_FALSE(newestRef);
}

class FreezeMovingTest : public ::testing::TestWithParam<bool> {};

// A crate that holds still while a stroke is drawn, when the designers ask for it.
TEST_P(FreezeMovingTest, BodiesFreezeFromAPressUntilTheNextLine) {
    const bool freezeWhileDrawing = GetParam();
    DrawingScene s([&](DrawingManager& d) {
        d.freezeWhileDrawing = freezeWhileDrawing;
        d.tagCantDraw = "Dogs";
    });
    qb::GameObject* crate = s.rt.CreateObject("Crate");
    crate->transform().SetPosition(Vec2{-2.5f, 0.0f});
    auto* body = crate->AddComponent<qb::Rigidbody2D>();
    crate->AddComponent<qb::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    crate->AddComponent<FreezeMoving>();
    const auto frozen =
        freezeWhileDrawing ? qb::RigidbodyType2D::Static : qb::RigidbodyType2D::Dynamic;
    // Frames without a press come first, to show that the component alone does not freeze the
    // crate; it takes a press.
    s.Frames(2);
    EXPECT_EQ(body->bodyType(), qb::RigidbodyType2D::Dynamic);

    s.Press(kOnDog);  // a refused press freezes too, and leaves it frozen
    s.Release();
    s.Frame();
    EXPECT_EQ(body->bodyType(), frozen);

    s.Press(kSky);
    for (const Vec2 p : DrawingScene::Segment(kSky, {0.0f, 2.8f}, 20)) {
        s.MoveTo(p);
        EXPECT_EQ(body->bodyType(), frozen);
    }
    s.Release();
    // The flag is down again after the finished line, yet the crate stays as it was: clearing the
    // flag does not by itself give a body its old type back.
    EXPECT_FALSE(FreezeMoving::freeze);
    s.Frames(5);
    EXPECT_EQ(body->bodyType(), frozen) << "once a line exists the body keeps its type";
    auto* lineBody = s.line()->GetComponent<qb::Rigidbody2D>();
    EXPECT_EQ(lineBody->bodyType(), qb::RigidbodyType2D::Dynamic)
        << "the line's own FreezeMoving never acts";
}

INSTANTIATE_TEST_SUITE_P(FreezeWhileDrawing, FreezeMovingTest, ::testing::Bool());

}  // namespace
