/*
 * Draws small scenes and judges them by the pixels read back, with tolerances for rounding and
 * anti-aliasing. Most tests pass a drawing callback to Frame and probe the returned image, either
 * at pixel coordinates or at world points through AtWorld. The fixture's renderer r_ is shared
 * state within a test: Make sets it up anew with another size or sprite folder, so sprites are
 * looked up after that call. Other tests follow text through its memory and disk caches, save a
 * screenshot, create renderers without a display and compute the safe area.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RenderFixture.h"
#include "TestTempFolder.h"
#include "platform/render/RasterCache.h"

namespace {

using namespace qbtest;
using qb::Color;
using qb::Vec2;

TEST_F(RenderTest, DrawsASpriteAndALineWhereTheyBelongAndBackgroundElsewhere) {
    const qb::SpriteId square = Sprite("test/square.svg");
    // World y grows upwards and screen y downwards: (-3, -4) becomes pixel (270 - 150, 480 + 200)
    // = (120, 680).
    const std::vector<Vec2> line{{-3, -4}, {3, -4}};
    const Color ink{0x2B / 255.0f, 0x2A / 255.0f, 0x33 / 255.0f, 1};
    const qb::FrameImage img = Frame([&](qb::Renderer& r) {
        qb::SpriteDraw d;
        d.sprite = square;
        d.position = {-2, 3};
        d.size = {2, 2};
        r.DrawSprite(d);
        r.DrawLineStrip(line, 0.41f, 0.41f, ink, ink);
    });
    ASSERT_EQ(img.width, 540);
    // 50 pixels per unit: the square spans x 120..220, y 280..380; the line runs along
    // y = 680 from x = 120 to 420, 20.5 pixels wide with round caps.
    struct Probe {
        int x, y;
        qb::Rgba8 expected = kSkyPx;
    };
    const qb::Rgba8 inkPx{0x2B, 0x2A, 0x33, 0xFF};
    // The cap probe at (112, 671) has its centre 7.5 pixels left of and 8.5 above the line's end,
    // about 11.3 away and so beyond the 10.25 radius. A square cap would cover it.
    const Probe probes[] = {
        {170, 330, kSquarePx},
        {122, 282, kSquarePx},
        {218, 378, kSquarePx},  // square
        {117, 330, kSkyPx},
        {170, 384, kSkyPx},  // just outside
        {270, 680, inkPx},
        {270, 672, inkPx},
        {270, 688, inkPx},  // line core
        {112, 680, inkPx},
        {428, 680, inkPx},  // round caps
        {270, 693, kSkyPx},
        {270, 667, kSkyPx},
        {106, 680, kSkyPx},  // beyond rim
        {112, 671, kSkyPx},  // cap is round
        {5, 5},
        {535, 955},
        {270, 480},  // background
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(Near(img.At(p.x, p.y), p.expected))
            << p.x << "," << p.y << ": " << Show(img.At(p.x, p.y)) << " expected "
            << Show(p.expected);
    }
    // The rim is soft: a pixel on each edge lies between ink and sky.
    for (int y0 : {664, 686}) {
        // The stroke's edges lie at y = 680 - 10.25 = 669.75 and 680 + 10.25 = 690.25, so each
        // window of ten rows contains one edge.
        int between = 0;
        for (int y = y0; y < y0 + 10; ++y) {
            const qb::Rgba8 p = img.At(270, y);
            between += !Near(p, inkPx, 10) && !Near(p, kSkyPx, 10);
        }
        EXPECT_GE(between, 1) << "edge near y " << y0;
    }
}

TEST_F(RenderTest, AThickCurvedLineHasNoCracks) {
    // Rasterisers leave hairline gaps where triangles meet edge to part of an edge; every
    // pixel well inside the stroke must be ink.
    std::vector<Vec2> curve;
    // The 41 points advance 0.2 units, or 10 pixels, in x at each step, so no segment has zero
    // length and the division by SqrLength below is always defined.
    for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f;
        curve.push_back({-4.0f + 8.0f * t, 2.0f * std::sin(t * 7.0f)});
    }
    const qb::FrameImage img = Frame([&](qb::Renderer& r) {
        r.DrawLineStrip(curve, 0.6f, 0.6f, Color::Black(), Color::Black());
    });
    // The check works in pixels, so the curve is projected with the same renderer that drew it.
    std::vector<Vec2> px;
    for (const Vec2 p : curve)
        px.push_back(r_->WorldToScreen(p));
    int checked = 0;
    for (int y = 350; y < 610; ++y) {
        for (int x = 60; x < 480; ++x) {
            const Vec2 c{x + 0.5f, y + 0.5f};
            float d = 1e9f;
            // Finds the distance from the pixel's centre to the nearest segment. Clamping t to
            // 0..1 keeps the nearest point on the segment instead of on the endless line through
            // it.
            for (size_t i = 0; i + 1 < px.size(); ++i) {
                const Vec2 ab = px[i + 1] - px[i];
                const float t = std::clamp(Vec2::Dot(c - px[i], ab) / ab.SqrLength(), 0.0f, 1.0f);
                d = std::min(d, Vec2::Distance(px[i] + ab * t, c));
            }
            // The stroke is 0.6 units, or 30 pixels, wide, so its half width is 15. Leaving out
            // the outer 1.5 pixels keeps the soft rim from being taken for a crack.
            if (d > 15.0f - 1.5f) continue;
            ++checked;
            // A fatal assertion ends the test at the first crack instead of reporting every bad
            // pixel of a broken stroke.
            ASSERT_TRUE(Near(img.At(x, y), {0, 0, 0, 255}, 2))
                << "crack at " << x << "," << y << ": " << Show(img.At(x, y));
        }
    }
    // Without a minimum count the test would also pass if the distance check skipped every pixel.
    EXPECT_GT(checked, 5000);
}

TEST_F(RenderTest, PivotRotationFlipAndNegativeSizePlaceTheSpriteInTheRightQuadrant) {
    // A 2x2 square pivoted at its bottom-left corner on the origin; each case must cover
    // exactly one quadrant around the origin (probed at its centre, (+-1, +-1)).
    const qb::SpriteId square = Sprite("test/square.svg");
    // `covered` is the centre of the one quadrant the square should fill; the other three must
    // show sky.
    struct Case {
        const char* name;
        float rotation;
        bool flipX, flipY;
        Vec2 size;
        Vec2 covered;
    };
    // Positive rotation is counter-clockwise: a quarter turn about the origin carries the square's
    // centre from (1, 1) to (-1, 1). Flips and negative sizes mirror about the pivot, not about
    // the sprite's own centre, which is why they move the square to another quadrant.
    const Case cases[] = {
        {"plain", 0, false, false, {2, 2}, {1, 1}},
        {"turned 90 ccw", 90, false, false, {2, 2}, {-1, 1}},
        {"turned -90", -90, false, false, {2, 2}, {1, -1}},
        {"turned 180", 180, false, false, {2, 2}, {-1, -1}},
        {"flipX mirrors about the pivot", 0, true, false, {2, 2}, {-1, 1}},
        {"flipY mirrors about the pivot", 0, false, true, {2, 2}, {1, -1}},
        {"negative width", 0, false, false, {-2, 2}, {-1, 1}},
        {"negative width and flipX cancel", 0, true, false, {-2, 2}, {1, 1}},
    };
    for (const Case& c : cases) {
        const qb::FrameImage img = Frame([&](qb::Renderer& r) {
            qb::SpriteDraw d;
            d.sprite = square;
            d.pivot = {0, 0};
            d.size = c.size;
            d.rotation = c.rotation;
            d.flipX = c.flipX;
            d.flipY = c.flipY;
            r.DrawSprite(d);
        });
        for (const Vec2 q : {Vec2{1, 1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{-1, -1}}) {
            const qb::Rgba8 px = AtWorld(*r_, img, q);
            // Exact comparison of floats works here because both sides come from the same
            // whole-number literals.
            const bool want = q == c.covered;
            EXPECT_TRUE(Near(px, want ? kSquarePx : kSkyPx))
                << c.name << " at " << q.x << "," << q.y << ": " << Show(px);
        }
    }
}

TEST_F(RenderTest, TintAndTurnLeaveWhatIsBehindTheSpriteVisible) {
    // The square is fully opaque, which lets upright untinted copies skip blending; a tint
    // with alpha or a turn must still blend.
    const qb::SpriteId square = Sprite("test/square.svg");
    const qb::FrameImage img = Frame([&](qb::Renderer& r) {
        qb::SpriteDraw d;
        d.sprite = square;
        d.size = {2, 2};
        d.tint = {1, 0, 1, 0.5f};
        r.DrawSprite(d);
        // The same draw description is reused, so the size carries over, while the tint has to be
        // reset or the second square would be translucent too.
        d.position = {0, 5};
        d.tint = Color::White();
        d.rotation = 45;
        r.DrawSprite(d);
    });
    // Red and blue kept, green removed, then half over the sky.
    const qb::Rgba8 px = AtWorld(*r_, img, {0, 0});
    // With half alpha each channel is the mean of tinted sprite and sky: red (242 + 143) / 2 =
    // 192, green (0 + 211) / 2 = 105, blue (84 + 255) / 2 = 169.
    const qb::Rgba8 expected{static_cast<uint8_t>((0xF2 + 0x8F) / 2),
                             static_cast<uint8_t>(0xD3 / 2),
                             static_cast<uint8_t>((0x54 + 0xFF) / 2), 0xFF};
    EXPECT_TRUE(Near(px, expected, 5)) << Show(px) << " expected " << Show(expected);
    // The turned square is a diamond: its centre is covered, the corners of its box not.
    EXPECT_TRUE(Near(AtWorld(*r_, img, {0, 5}), kSquarePx));
    // Turned by 45 degrees, the square reaches sqrt(2), about 1.41 units, from its centre along
    // the axes, so a point 1.3 above it is covered.
    EXPECT_TRUE(Near(AtWorld(*r_, img, {0, 6.3f}), kSquarePx));
    // These points lie 0.9 from the centre on both axes: inside an upright square, which reaches
    // 1, but outside the diamond, since 0.9 + 0.9 is more than 1.41.
    for (const Vec2 corner : {Vec2{0.9f, 5.9f}, Vec2{-0.9f, 4.1f}}) {
        EXPECT_TRUE(Near(AtWorld(*r_, img, corner), kSkyPx)) << Show(AtWorld(*r_, img, corner));
    }
}

TEST_F(RenderTest, LetterboxBarsStayBlackWhateverIsDrawn) {
    Make(1000, 1000, {});  // wider than 3:4, so the game area keeps 3:4 with bars beside it
    const qb::SpriteId square = Sprite("test/square.svg");
    // At a height of 1000 a 3:4 area is 750 wide, and the remaining 250 columns are split into two
    // bars of 125.
    ASSERT_EQ(r_->Viewport(), (qb::PixelRect{125, 0, 750, 1000}));
    const std::vector<Vec2> across{{-50, 0}, {50, 0}};
    const qb::FrameImage img = Frame([&](qb::Renderer& r) {
        qb::SpriteDraw d;
        d.sprite = square;
        d.size = {40, 4};  // far wider than the game area
        r.DrawSprite(d);
        r.DrawLineStrip(across, 1, 1, Color::White(), Color::White());
        // Rectangles take game-area pixels, so x = -100 is window column 25. Without clipping, the
        // fill would reach the left bar's probes.
        r.DrawRect({-100, 900, 2000, 50}, Color::White());
        r.DrawRoundedRect({-100, 950, 2000, 40}, 10, Color::White());
    });
    // Row 500 crosses the line and the sprite, 925 the plain rectangle and 970 the rounded one, so
    // each kind of drawing is tested against the bars; row 5 crosses only background.
    for (int y : {5, 500, 925, 970}) {
        EXPECT_TRUE(Near(img.At(100, y), kBarPx)) << "left bar, y " << y;
        // Column 124 is the last of the left bar and 875 the first of the right one, so a clip
        // that is one pixel too wide fails here.
        EXPECT_TRUE(Near(img.At(124, y), kBarPx)) << "left bar edge, y " << y;
        EXPECT_TRUE(Near(img.At(875, y), kBarPx)) << "right bar edge, y " << y;
    }
    EXPECT_TRUE(Near(img.At(127, 500), {0xFF, 0xFF, 0xFF, 0xFF}));  // line over the sprite
    EXPECT_TRUE(Near(img.At(127, 470), kSquarePx));
    EXPECT_TRUE(Near(img.At(500, 5), kSkyPx));
    // Mouse positions come back to the game area's own pixels.
    EXPECT_EQ(r_->WindowToScreen({125, 10}), (Vec2{0, 10}));
}

TEST_F(RenderTest, MasksShowASpriteOnlyInsideOrOnlyOutsideTheirShape) {
    TempSprites dir;
    dir.Write("circle.svg", kCircleSvg);
    dir.Write("square.svg", kSquareSvg);
    // The new renderer is given the temporary folder, so both sprites are looked up after this
    // call.
    Make(540, 960, {.spritesDir = dir.dir()});
    const qb::SpriteId square = Sprite("square.svg");
    const qb::SpriteId circle = Sprite("circle.svg");
    // A 4x4 square over a circle of radius 1 around (0.5, 0), turned and moved to show that
    // the mask is placed like a sprite of its own.
    const qb::MaskShape shape{circle, {0.5f, 0}, {2, 2}, {0.5f, 0.5f}, 30};
    // `withShape` tells whether the draw gets a mask shape at all; a mode with an empty mask list
    // is a case of its own.
    struct Case {
        qb::MaskMode mode;
        bool withShape;
        bool centre;  // (0.5, 0): inside the circle
        bool corner;  // (-1.5, 1.5): on the square, outside the circle
    };
    const Case cases[] = {
        {qb::MaskMode::VisibleInside, true, true, false},
        {qb::MaskMode::VisibleOutside, true, false, true},
        {qb::MaskMode::VisibleInside, false, false, false},  // nothing to see through
        {qb::MaskMode::VisibleOutside, false, true, true},   // nothing hides it
        {qb::MaskMode::None, true, true, true},
    };
    for (const Case& c : cases) {
        const qb::FrameImage img = Frame([&](qb::Renderer& r) {
            qb::SpriteDraw d;
            d.sprite = square;
            d.size = {4, 4};
            d.mask = c.mode;
            if (c.withShape) d.masks = {&shape, 1};
            r.DrawSprite(d);
        });
        const int mode = static_cast<int>(c.mode);
        const qb::Rgba8 centre = AtWorld(*r_, img, {0.5f, 0});
        // This point is 0.9 from the circle's centre at (0.5, 0), just within its radius of 1, so
        // a mask drawn too small or in the wrong place is noticed.
        const qb::Rgba8 rim = AtWorld(*r_, img, {1.4f, 0});  // inside, near the circle's edge
        const qb::Rgba8 corner = AtWorld(*r_, img, {-1.5f, 1.5f});
        // The square ends at x = 2, so this stays sky in every mode: a mask may hide parts of a
        // sprite but never add to it.
        const qb::Rgba8 beyond = AtWorld(*r_, img, {2.5f, 0});  // off the square
        EXPECT_TRUE(Near(centre, c.centre ? kSquarePx : kSkyPx)) << mode << " " << Show(centre);
        EXPECT_TRUE(Near(rim, c.centre ? kSquarePx : kSkyPx)) << mode << " " << Show(rim);
        EXPECT_TRUE(Near(corner, c.corner ? kSquarePx : kSkyPx)) << mode << " " << Show(corner);
        EXPECT_TRUE(Near(beyond, kSkyPx)) << mode << " " << Show(beyond);
    }
}

TEST_F(RenderTest, MaskedSpritesKeepTheirTintAndSoftEdges) {
    TempSprites dir;
    dir.Write("circle.svg", kCircleSvg);
    dir.Write("square.svg", kSquareSvg);
    Make(540, 960, {.spritesDir = dir.dir()});
    // The mask is 4 units across and the sprite 6, so the sprite's own edges lie outside the
    // circle and every soft pixel counted below comes from the mask.
    const qb::MaskShape shape{Sprite("circle.svg"), {0, 0}, {4, 4}, {0.5f, 0.5f}, 0};
    const qb::FrameImage img = Frame([&](qb::Renderer& r) {
        qb::SpriteDraw d;
        d.sprite = Sprite("square.svg");
        d.size = {6, 6};
        d.tint = {1, 1, 1, 0.5f};
        d.mask = qb::MaskMode::VisibleInside;
        d.masks = {&shape, 1};
        r.DrawSprite(d);
    });
    // Half sprite and half sky per channel: (192, 151, 169).
    const qb::Rgba8 half{(0xF2 + 0x8F) / 2, (0x5C + 0xD3) / 2, (0x54 + 0xFF) / 2, 0xFF};
    EXPECT_TRUE(Near(AtWorld(*r_, img, {0, 0}), half, 5)) << Show(AtWorld(*r_, img, {0, 0}));
    // The circle's edge (radius 2 = 100 px) is anti-aliased: around it lie pixels that
    // are neither sprite nor sky, and never farther than a pixel and a half from it.
    int soft = 0;
    // The scanned area is the circle's bounding box, 100 pixels each way from the screen centre
    // (270, 480).
    for (int y = 380; y < 580; ++y) {
        for (int x = 170; x < 370; ++x) {
            const qb::Rgba8 p = img.At(x, y);
            if (Near(p, half, 6) || Near(p, kSkyPx, 6)) continue;
            ++soft;
            // Half a pixel is added because the distance is measured from the pixel's centre, not
            // from its corner.
            EXPECT_NEAR(std::hypot(x + 0.5f - 270, y + 0.5f - 480), 100, 1.5f) << x << "," << y;
        }
    }
    // The circle's outline is about 628 pixels long, so a hard-edged mask cannot reach this count
    // while a soft one does easily.
    EXPECT_GT(soft, 200);
}

TEST_F(RenderTest, ImageFillAmountIsClampedAndCutsTheRightPart) {
    const qb::SpriteId square = Sprite("test/square.svg");
    const qb::PixelRect rect{100, 100, 200, 200};
    // Probes at the centres of the four quarters: top-left, top-right, bottom-left,
    // bottom-right.
    const Vec2 quarters[4] = {{150, 150}, {250, 150}, {150, 250}, {250, 250}};
    // `filled` follows the order of `quarters`: top-left, top-right, bottom-left, bottom-right.
    struct Case {
        qb::ImageFill fill;
        float amount;
        bool fromEnd;
        bool filled[4];
        bool plain = false;  // no sprite: a plain rectangle
    };
    // NaN compares false with everything, so a clamp made of comparisons can let it through; it
    // must fill nothing, like a negative amount.
    const float nan = std::nanf("");
    // Horizontal fills grow from the left and vertical ones from the bottom, or from the opposite
    // side with fromEnd. Radial fills run clockwise from the top: 0.25 covers only the top-right
    // quarter, and 0.75 leaves only the top-left one empty.
    const Case cases[] = {
        {qb::ImageFill::Horizontal, 0.5f, false, {true, false, true, false}},
        {qb::ImageFill::Horizontal, 0.5f, true, {false, true, false, true}},
        {qb::ImageFill::Horizontal, 1.7f, false, {true, true, true, true}},
        {qb::ImageFill::Horizontal, -0.5f, false, {false, false, false, false}},
        {qb::ImageFill::Horizontal, nan, false, {false, false, false, false}},
        {qb::ImageFill::Vertical, 0.5f, false, {false, false, true, true}},
        {qb::ImageFill::Vertical, 0.5f, true, {true, true, false, false}},
        {qb::ImageFill::Radial360, 0.25f, false, {false, true, false, false}},
        {qb::ImageFill::Radial360, 0.75f, false, {false, true, true, true}},
        {qb::ImageFill::Radial360, 3.0f, false, {true, true, true, true}},
        {qb::ImageFill::Radial360, -1.0f, false, {false, false, false, false}},
        {qb::ImageFill::Full, -1.0f, false, {true, true, true, true}},  // amount unused
        {qb::ImageFill::Horizontal, 0.5f, false, {true, false, true, false}, true},
        {qb::ImageFill::Radial360, 0.25f, false, {false, true, false, false}, true},
    };
    for (const Case& c : cases) {
        const qb::FrameImage img = Frame([&](qb::Renderer& r) {
            qb::ImageDraw d;
            d.sprite = c.plain ? qb::kNoSprite : square;
            // Without a sprite the tint alone gives the colour. It is set to the square's own
            // colour so that both kinds share one expected pixel.
            d.tint =
                c.plain ? Color{0xF2 / 255.0f, 0x5C / 255.0f, 0x54 / 255.0f, 1} : Color::White();
            d.rect = rect;
            d.fill = c.fill;
            d.fillAmount = c.amount;
            d.fillFromEnd = c.fromEnd;
            r.DrawImage(d);
        });
        for (int q = 0; q < 4; ++q) {
            const qb::Rgba8 px =
                img.At(static_cast<int>(quarters[q].x), static_cast<int>(quarters[q].y));
            EXPECT_TRUE(Near(px, c.filled[q] ? kSquarePx : kSkyPx))
                << "fill " << static_cast<int>(c.fill) << " amount " << c.amount << " quarter " << q
                << (c.plain ? " plain" : "") << ": " << Show(px);
        }
    }
}

TEST_F(RenderTest, TextIsDrawnInsideItsMeasuredBoxAtTheAlignedPlace) {
    qb::TextStyle style;
    style.size = 48;
    style.align = qb::TextAlignH::Right;
    style.valign = qb::TextAlignV::Top;
    style.color = Color::Black();
    const Vec2 plain = r_->MeasureText("Level 12", style);
    EXPECT_GT(plain.x, 100);
    EXPECT_NEAR(plain.y, 48 * 1.1f, 48 * 0.25f);
    for (const float outline : {0.0f, 3.0f}) {
        style.outlineWidth = outline;
        style.outlineColor = Color::White();
        const Vec2 box = r_->MeasureText("Level 12", style);
        // The outline widens the box on both sides of each axis, so a width of 3 adds 6 to the
        // width and to the height.
        EXPECT_EQ(box, (Vec2{plain.x + 2 * outline, plain.y + 2 * outline}));
        const Vec2 anchor{500, 200};
        const qb::FrameImage img =
            Frame([&](qb::Renderer& r) { r.DrawText("Level 12", anchor, style); });
        // Ink inside the box (left of and below the anchor), sky everywhere around it; an
        // outline shows as white round black glyphs.
        int ink = 0, stray = 0, black = 0, white = 0;
        for (int y = 150; y < 300; ++y) {
            for (int x = 300; x < 540; ++x) {
                const qb::Rgba8 p = img.At(x, y);
                const bool inBox =
                    x >= anchor.x - box.x && x < anchor.x && y >= anchor.y && y < anchor.y + box.y;
                // The narrow tolerance makes even a faint anti-aliased pixel outside the box count
                // as stray.
                const bool isSky = Near(p, kSkyPx, 2);
                if (!isSky && inBox) ++ink;
                if (!isSky && !inBox) ++stray;
                black += Near(p, {0, 0, 0, 255}, 8);
                white += Near(p, {255, 255, 255, 255}, 8);
            }
        }
        EXPECT_GT(ink, 300) << outline;
        EXPECT_EQ(stray, 0) << outline;
        EXPECT_GT(black, 100) << outline;
        if (outline > 0) {
            EXPECT_GT(white, 100);
        } else {
            EXPECT_EQ(white, 0);
        }
    }
    // The style still has the outline of 3 from the loop's last round, yet empty text measures
    // zero and not 6 by 6.
    EXPECT_EQ(r_->MeasureText("", style), Vec2{});
    // Wrapping makes the text taller and no wider than asked.
    style.outlineWidth = 0;
    // The outline was reset first because `plain` was measured without one, and the heights are
    // compared below.
    style.wrapWidth = 150;
    const Vec2 wrapped = r_->MeasureText("Stars open new maps of ten levels", style);
    EXPECT_LE(wrapped.x, 150);
    EXPECT_GT(wrapped.y, 2 * plain.y);
}

TEST_F(RenderTest, TextTexturesAreReusedWhileDrawnAndDroppedWhenUnused) {
    qb::TextStyle style;
    for (int i = 0; i < 5; ++i) {
        Frame([&](qb::Renderer& r) {
            r.DrawText("Gold 120", {270, 100}, style);
            // The change takes effect in the next frame, so the five draws use the default colour
            // and then alpha 0, 0.2, 0.4 and 0.6, all from one rendered texture.
            style.color = {0, 0, 0, 0.2f * static_cast<float>(i)};  // colour is not a key
        });
    }
    EXPECT_EQ(r_->texts().size(), 1u);
    EXPECT_EQ(r_->texts().renderCount(), 1u);
    // Two frames more than the cache keeps an unused text, so the entry must have expired by the
    // end of the loop.
    for (uint64_t i = 0; i < qb::TextCache::kKeepFrames + 2; ++i) {
        Frame([](qb::Renderer&) {});
    }
    EXPECT_EQ(r_->texts().size(), 0u);
}

// The first frame's texts are kept on disk and read back by the next run exactly as they
// were drawn; later frames render as ever and write nothing; a damaged entry is reported
// and the text rendered again.
TEST_F(RenderTest, FirstFrameTextsAreKeptOnDiskAndReadBackAsDrawn) {
    const qb::test::TempFolder folder;
    std::vector<std::string> problems;
    // Stands for one start of the program: a new renderer has an empty memory cache and a render
    // count of zero, so only the folder carries anything over. The disk cache is attached before
    // the first frame, whose texts are the ones it keeps.
    const auto run = [&] {
        Make(540, 960, {});
        r_->texts().UseDiskCache(std::make_unique<qb::RasterCache>(
            folder.Path(), r_->texts().RendererVersion(),
            [&](const std::string& problem) { problems.push_back(problem); }));
        qb::TextStyle style;
        style.size = 40;
        style.outlineWidth = 3;
        return Frame([&](qb::Renderer& r) { r.DrawText("Play", {270, 300}, style); });
    };
    const auto entries = [&] {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
            out.push_back(e.path());
        return out;
    };
    // Compares without tolerance, since a text read from disk must match the drawn one exactly.
    const auto samePixels = [](const qb::FrameImage& a, const qb::FrameImage& b) {
        return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
    };

    const qb::FrameImage drawn = run();
    EXPECT_EQ(r_->texts().renderCount(), 1u);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_TRUE(samePixels(run(), drawn));
    EXPECT_EQ(r_->texts().renderCount(), 0u);  // read back, not rendered
    // This is the second frame of the current renderer, so the new text is rendered but adds no
    // file.
    Frame([](qb::Renderer& r) { r.DrawText("Gold 7", {270, 500}, qb::TextStyle{}); });
    EXPECT_EQ(r_->texts().renderCount(), 1u);
    EXPECT_EQ(entries().size(), 1u);

    // The temporary stream closes at the end of this statement, so the damaged content is on disk
    // before the next run reads it.
    std::ofstream(entries().front(), std::ios::binary | std::ios::trunc) << "not pixels";
    EXPECT_TRUE(samePixels(run(), drawn));
    EXPECT_EQ(r_->texts().renderCount(), 1u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("raster cache"), std::string::npos) << problems[0];
    EXPECT_EQ(entries().size(), 1u);  // written anew
    // Another run shows that the replaced entry can be read: nothing is rendered and no further
    // problem is reported.
    EXPECT_TRUE(samePixels(run(), drawn));
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(r_->texts().renderCount(), 0u);
}

TEST_F(RenderTest, ScreenshotWritesTheLastFrameAsPng) {
    const qb::SpriteId square = Sprite("test/square.svg");
    Frame([&](qb::Renderer& r) {
        qb::SpriteDraw d;
        d.sprite = square;
        d.size = {2, 2};
        r.DrawSprite(d);
    });
    r_->Present();  // offscreen the frame stays readable
    // The process id keeps test processes running at the same time from writing to the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("qb-shot-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    std::string error;
    ASSERT_TRUE(r_->SaveScreenshot(path, &error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // After conversion the bytes lie in the order red, green, blue, alpha, whatever pixel format
    // the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 540);
    EXPECT_EQ(rgba->h, 960);
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch because SDL may pad them beyond four bytes per pixel.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return qb::Rgba8{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(at(270, 480), kSquarePx)) << Show(at(270, 480));
    EXPECT_TRUE(Near(at(10, 10), kSkyPx)) << Show(at(10, 10));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
    EXPECT_FALSE(r_->SaveScreenshot("/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

TEST(RendererOffscreen, NeedsNoDisplayAndNoVideoSubsystem) {
    const char* display = std::getenv("DISPLAY");
    // The value is copied because unsetenv may invalidate the pointer from getenv; afterwards
    // `display` serves only to tell whether the variable was set.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    // Compared with its earlier state rather than with zero, since another test in this process
    // may already have started the video subsystem.
    const Uint32 videoBefore = SDL_WasInit(SDL_INIT_VIDEO);
    std::string error;
    auto r = qb::Renderer::CreateOffscreen(90, 160, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), videoBefore);
    EXPECT_TRUE(r->IsOffscreen());
    EXPECT_EQ(r->BackendName(), "software");
    if (display) setenv("DISPLAY", saved.c_str(), 1);

    EXPECT_FALSE(qb::Renderer::CreateOffscreen(0, 160, &error));
    EXPECT_NE(error.find("0x160"), std::string::npos) << error;
    qb::RenderAssets noFont;
    noFont.boldFont = "/nonexistent/Bold.ttf";
    EXPECT_FALSE(qb::Renderer::CreateOffscreen(90, 160, &error, noFont));
    EXPECT_NE(error.find("/nonexistent/Bold.ttf: could not open font"), std::string::npos) << error;
}

TEST_F(RenderTest, SafeAreaIsTheGameAreaLessTheInsetsInScreenPixels) {
    Make(1000, 1000, {});  // game area 125..875 across
    EXPECT_EQ(r_->SafeArea(), r_->ScreenRect());
    struct Case {
        qb::Insets insets;
        qb::PixelRect expected;
    };
    // Insets are given as left, top, right, bottom and measured from the window's edges, so the
    // bar absorbs the first 125 pixels at either side: 300 on the left leaves 300 - 125 = 175 cut
    // from the game area, and 750 - 175 = 575 of its width. At 900 on the right the cut would be
    // 775, so the width stops at zero instead of going negative.
    const Case cases[] = {
        {{100, 0, 0, 0}, {0, 0, 750, 1000}},     // inside the bar: no effect
        {{300, 80, 0, 0}, {175, 80, 575, 920}},  // notch at the top, curve on the left
        {{0, 0, 0, 60}, {0, 0, 750, 940}},       // home indicator at the bottom
        {{0, 0, 900, 0}, {0, 0, 0, 1000}},       // nothing left across
    };
    for (const Case& c : cases) {
        // Each call replaces the previous insets: the third case expects the full width again
        // after the second one narrowed it.
        r_->SetSafeAreaInsets(c.insets);
        EXPECT_EQ(r_->SafeArea(), c.expected) << c.insets.left << "," << c.insets.top;
    }
}

}  // namespace
