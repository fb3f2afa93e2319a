/*
 * These tests check the geometry of the world components without a window: the camera's mapping
 * between screen and world, the choice of main camera, sprite bounds and line points. Each test
 * builds its objects in the fixture's own Runtime and compares results with values worked out by
 * hand. The screen size is the one piece of state outside that Runtime, so it is set through
 * Screen and put back after each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace qb;

namespace {

class WorldComponents : public ::testing::Test {
  protected:
    // Screen's size is static and would otherwise carry over from one test into the next.
    void TearDown() override { Screen::SetSize(1080, 1920); }
    Runtime rt;
};

}  // namespace

TEST_F(WorldComponents, ScreenAndWorldPointsRoundTripAtAnySize) {
    // Portrait, landscape and a single pixel, so that neither the aspect ratio nor a tiny size is
    // taken for granted.
    const struct {
        int w, h;
    } sizes[] = {{540, 960}, {1080, 1920}, {1080, 2400}, {720, 1280}, {1920, 1080}, {1, 1}};
    GameObject* go = rt.CreateObject("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 8;
    go->transform().SetPosition(Vec2{3, -2});
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::SetSize(s.w, s.h);
        // orthographicSize is half the visible height, so 8 makes 16 units fill the screen: 960
        // pixels high gives 60 pixels per unit.
        const float ppu = static_cast<float>(s.h) / 16.0f;
        // The camera's position is the screen's centre; the top edge is 8 units above it.
        const Vec3 centre = cam->WorldToScreenPoint({3, -2, 0});
        EXPECT_NEAR(centre.x, s.w * 0.5f, 1e-3);
        EXPECT_NEAR(centre.y, s.h * 0.5f, 1e-3);
        // World y 6 is the camera's -2 plus 8 and lands on pixel row 0, so screen y grows
        // downwards while world y grows upwards.
        EXPECT_NEAR(cam->WorldToScreenPoint({3, 6, 0}).y, 0, 1e-3);
        EXPECT_NEAR(cam->WorldToScreenPoint({4, -2, 0}).x - centre.x, ppu, 1e-3) << "x right";
        // Half the width follows from the aspect ratio: 8 * 540 / 960 = 4.5 units.
        EXPECT_NEAR(cam->HalfWidth(), 8.0f * s.w / s.h, 1e-4);
        for (const Vec2 p : {Vec2{0, 0}, Vec2{-7.5f, 11}, Vec2{3.25f, -9.75f}}) {
            const Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(Vec3(p)));
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
        }
        // The lowest row is world y -2 - 8 = -10; at 540x960 the left edge is 3 - 4.5 = -1.5.
        const Vec3 corner = cam->ScreenToWorldPoint({0, static_cast<float>(s.h), 0});
        EXPECT_NEAR(corner.x, 3 - cam->HalfWidth(), 1e-3) << "bottom-left pixel";
        EXPECT_NEAR(corner.y, -10, 1e-3);
    }
}

// Active cameras come first, in the order they were added; an inactive one is used when no active
// one is left, and null means there is no camera at all.
TEST_F(WorldComponents, MainIsTheFirstActiveCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = rt.CreateObject("a");
    auto* first = a->AddComponent<Camera>();
    auto* second = rt.CreateObject("b")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    a->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // The object must be gone before the next line asks for the main camera, hence the immediate
    // form of destruction.
    rt.DestroyImmediate(&second->gameObject());
    EXPECT_EQ(Camera::main(), first) << "an inactive camera still beats none";
    rt.DestroyImmediate(a);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(WorldComponents, SpriteBoundsFollowTransformPivotAndFlips) {
    // The sprite is 2x1 units. A pivot of (0, 0) puts its centre (1, 0.5) away from the position,
    // so (1, 2) gives (2, 2.5); a flip or a negative x scale turns that offset to -1 and gives x
    // 0. A quarter turn takes the offset to (-0.5, 1) and swaps width and height.
    const struct {
        const char* name;
        Vec2 position;
        float rotation;
        Vec3 scale;
        Vec2 pivot;
        bool flipX;
        // The bounds are an axis-aligned box given by centre and full size, not half extents. At
        // 45 degrees both sides become (2 + 1) * 0.70711 = 2.1213.
        Bounds2D want;
    } cases[] = {
        {"centred", {1, 2}, 0, {1, 1, 1}, {0.5f, 0.5f}, false, {{1, 2}, {2, 1}}},
        {"bottom-left pivot", {1, 2}, 0, {1, 1, 1}, {0, 0}, false, {{2, 2.5f}, {2, 1}}},
        {"flip mirrors about the pivot", {1, 2}, 0, {1, 1, 1}, {0, 0}, true, {{0, 2.5f}, {2, 1}}},
        {"negative scale mirrors too", {1, 2}, 0, {-1, 1, 1}, {0, 0}, false, {{0, 2.5f}, {2, 1}}},
        {"quarter turn", {0, 0}, 90, {1, 1, 1}, {0, 0}, false, {{-0.5f, 1}, {1, 2}}},
        {"scaled", {0, 0}, 0, {3, 0.5f, 1}, {0.5f, 0.5f}, false, {{0, 0}, {6, 0.5f}}},
        {"eighth turn",
         {0, 0},
         45,
         {1, 1, 1},
         {0.5f, 0.5f},
         false,
         {{0, 0}, {2.1213203f, 2.1213203f}}},
    };
    GameObject* parent = rt.CreateObject("parent");
    GameObject* go = rt.CreateObject("sprite", &parent->transform());
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->size = {2, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every property a case varies is set on each pass, so no case inherits a value from the
        // one before.
        go->transform().SetPosition(c.position);
        go->transform().SetRotation(c.rotation);
        go->transform().SetLocalScale(c.scale);
        sr->pivot = c.pivot;
        sr->flipX = c.flipX;
        const Bounds2D b = sr->bounds();
        EXPECT_NEAR(b.center.x, c.want.center.x, 1e-4);
        EXPECT_NEAR(b.center.y, c.want.center.y, 1e-4);
        EXPECT_NEAR(b.size.x, c.want.size.x, 1e-4);
        EXPECT_NEAR(b.size.y, c.want.size.y, 1e-4);
    }
    // The parent's scale counts as well.
    go->transform().SetLocalScale({1, 1, 1});
    // The last case left a 45 degree turn, which would make the width 4.24 instead of 2 * 2 = 4.
    go->transform().SetRotation(0);
    parent->transform().SetLocalScale({2, 2, 1});
    EXPECT_NEAR(sr->bounds().size.x, 4, 1e-4);
}

// Local points go through the object's transform: (1, 0) turned by 90 degrees is (0, 1), and moved
// by (10, 0) it is (10, 1). With useWorldSpace on, the stored points come back as they are.
TEST_F(WorldComponents, LinePointsInLocalSpaceFollowTheObject) {
    GameObject* go = rt.CreateObject("line");
    go->transform().SetPosition(Vec2{10, 0});
    go->transform().SetRotation(90);
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 0, 0});
    line->SetPositionCount(4);        // grows with copies of the last point
    line->SetPosition(9, {5, 5, 0});  // out of range: ignored
    EXPECT_EQ(line->GetPosition(3), (Vec3{1, 0, 0}));
    line->useWorldSpace = false;
    const std::vector<Vec2> local = line->WorldPoints();
    ASSERT_EQ(local.size(), 4u);
    EXPECT_NEAR(local[0].x, 10, 1e-5);
    EXPECT_NEAR(local[3].x, 10, 1e-5);
    EXPECT_NEAR(local[3].y, 1, 1e-5);
    line->useWorldSpace = true;
    EXPECT_EQ(line->WorldPoints()[3], (Vec2{1, 0}));
    // A negative count empties the line.
    line->SetPositionCount(-1);
    EXPECT_EQ(line->positionCount(), 0);
}
