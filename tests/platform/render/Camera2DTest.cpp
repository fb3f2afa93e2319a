#include <gtest/gtest.h>

#include "platform/render/Camera2D.h"
#include "platform/render/RenderTypes.h"

namespace {

using qb::Camera2D;
using qb::PixelRect;
using qb::Vec2;

TEST(Camera2D, RoundTripsAndKeepsWorldUpAtSeveralViewportSizes) {
    Camera2D cam;
    cam.orthographicSize = 7.5f;
    cam.position = {3.25f, -12.0f};
    const PixelRect viewports[] = {
        {0, 0, 540, 960}, {0, 0, 1080, 1920}, {0, 0, 90, 160}, {420, 0, 1080, 1920}, {0, 37, 1, 1}};
    const Vec2 worlds[] = {{0, 0}, {3.25f, -12.0f}, {-100.5f, 42.0f}, {1e3f, -1e3f}};
    for (const PixelRect& vp : viewports) {
        for (const Vec2 w : worlds) {
            const Vec2 s = cam.WorldToScreen(w, vp);
            const Vec2 back = cam.ScreenToWorld(s, vp);
            const float tol = 1e-5f * (1.0f + std::abs(w.x) + std::abs(w.y) + 15.25f);
            EXPECT_NEAR(back.x, w.x, tol) << vp.w << "x" << vp.h;
            EXPECT_NEAR(back.y, w.y, tol) << vp.w << "x" << vp.h;
        }
        // The camera sits at the viewport's centre; the top edge is orthographicSize up.
        const Vec2 centre = cam.WorldToScreen(cam.position, vp);
        EXPECT_FLOAT_EQ(centre.x, vp.x + vp.w / 2);
        EXPECT_FLOAT_EQ(centre.y, vp.y + vp.h / 2);
        const Vec2 top = cam.ScreenToWorld({vp.x + vp.w / 2, vp.y}, vp);
        EXPECT_NEAR(top.y, cam.position.y + cam.orthographicSize, 1e-4f);
        EXPECT_NEAR(cam.ViewSize(vp).x, 2 * cam.orthographicSize * vp.w / vp.h, 1e-3f);
    }
}

TEST(Camera2D, DegenerateCameraOrViewportGivesFiniteResults) {
    Camera2D cam;
    cam.position = {1, 2};
    for (float ortho : {0.0f, -3.0f, std::nanf("")}) {
        cam.orthographicSize = ortho;
        for (const PixelRect& vp : {PixelRect{0, 0, 540, 960}, PixelRect{0, 0, 0, 0}}) {
            EXPECT_EQ(cam.ScreenToWorld({10, 10}, vp), cam.position);
            const Vec2 s = cam.WorldToScreen({5, 5}, vp);
            EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
        }
    }
}

TEST(Letterbox, KeepsNineBySixteenCentredWithWholePixelBars) {
    struct Case {
        int w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},        // exact aspect: no bars
        {1920, 1080, {656, 0, 608, 1080}},   // landscape: bars left and right
        {1080, 2400, {0, 240, 1080, 1920}},  // tall phone: bars top and bottom
        {1000, 1000, {218, 0, 563, 1000}},   // 562.5 rounds to 563; the odd pixel goes right
        {541, 960, {0, 0, 540, 960}},        // one pixel too wide: a one-pixel bar, rounded down
        {0, 960, {}},
    };
    for (const Case& c : cases) {
        const PixelRect r = qb::LetterboxRect(c.w, c.h);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " -> " << r.x << "," << r.y << " " << r.w
                                 << "x" << r.h;
    }
}

TEST(GameArea, FillsPhoneAndTabletShapesAndKeepsTheNearestBeyondThem) {
    struct Case {
        int w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},   // 9:16
        {1080, 2400, {0, 0, 1080, 2400}},   // 9:20
        {900, 2100, {0, 0, 900, 2100}},     // 9:21, the tallest filled
        {1536, 2048, {0, 0, 1536, 2048}},   // 3:4, the widest filled
        {1920, 1080, {555, 0, 810, 1080}},  // landscape: 3:4 in the middle
        {900, 2400, {0, 150, 900, 2100}},   // taller than 9:21: 9:21 in the middle
        {0, 100, {}},
    };
    for (const Case& c : cases) {
        const PixelRect r = qb::GameAreaRect(c.w, c.h);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " -> " << r.x << "," << r.y << " " << r.w
                                 << "x" << r.h;
    }
}

TEST(Letterbox, WindowPixelsMapToTheSameWorldPointAsGameAreaPixels) {
    // A click in a letterboxed window: the camera given the letterbox rect in window
    // pixels agrees with the camera given game-area pixels after removing the bar.
    Camera2D cam;
    cam.orthographicSize = 9.6f;
    cam.position = {0.5f, 1.5f};
    const PixelRect box = qb::LetterboxRect(1920, 1080);
    const PixelRect area{0, 0, box.w, box.h};
    for (const Vec2 click : {Vec2{box.x, 0}, Vec2{960, 540}, Vec2{box.x + box.w - 1, 1079}}) {
        const Vec2 a = cam.ScreenToWorld(click, box);
        const Vec2 b = cam.ScreenToWorld({click.x - box.x, click.y - box.y}, area);
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
    }
    // The window's centre is the camera position.
    const Vec2 c = cam.ScreenToWorld({960, 540}, box);
    EXPECT_NEAR(c.x, 0.5f, 1e-4f);
    EXPECT_NEAR(c.y, 1.5f, 1e-4f);
}

TEST(Insets, ParsesTheFlagAndRejectsJunk) {
    qb::Insets in;
    ASSERT_TRUE(qb::ParseInsets("0,80,0,40.5", in));
    EXPECT_EQ(in, (qb::Insets{0, 80, 0, 40.5f}));
    for (const char* bad :
         {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "1,2,3,-4", "1;2;3;4", "1,2,3,4x"}) {
        EXPECT_FALSE(qb::ParseInsets(bad, in)) << bad;
    }
}

}  // namespace
