/*
 * Drives the sprite cache through loading, validation, size buckets and the life of its textures.
 * The plain tests work on files or numbers without drawing; the RenderTest ones draw frames
 * through r_ and read the cache's counters afterwards. rasteriseCount is a running total, while
 * textureCount is what is held now, so the pair tells a reused raster from one that was dropped
 * and rebuilt.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"

namespace {

using namespace qbtest;

TEST(SpriteCache, MissingAndBrokenFilesAreNamedAndDrawNothing) {
    qb::SpriteCache cache;  // the repository's assets/sprites
    std::string error;
    const qb::SpriteId missing = cache.Load("nope/missing.svg", &error);
    EXPECT_EQ(error, "assets/sprites/nope/missing.svg: could not rasterise: no such file");
    EXPECT_FALSE(cache.IsValid(missing));
    EXPECT_EQ(cache.Error(missing), error);
    // Asking again gives the same id and the same error, without reading again.
    std::string again;
    // The path folds to the one already asked for, so it must find the same entry.
    EXPECT_EQ(cache.Load("nope/../nope/missing.svg", &again), missing);
    EXPECT_EQ(again, error);
    EXPECT_FALSE(cache.IsValid(qb::kNoSprite));

    const qb::SpriteId square = cache.Load("test/square.svg", &error);
    // error still holds the earlier failure here, so Load has to clear it on success.
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_FLOAT_EQ(cache.Info(square).Aspect(), 1.0f);
}

TEST(SpriteCache, ValidateAllReportsEveryBrokenFileAndKeepsTheGoodOnes) {
    TempSprites dir;
    dir.Write("ok/wide.svg", "<svg viewBox='0 0 40 10'><rect width='40' height='10'/></svg>");
    dir.Write("bad/truncated.svg", "<svg viewBox='0 0 4 4'>\n<rect width='4' heig");
    dir.Write("bad/nosize.svg", "<svg><rect width='4' height='4'/></svg>");
    dir.Write("notes.txt", "not a sprite");
    // dir is declared first and so outlives the cache that reads from it.
    qb::SpriteCache cache(dir.dir());
    EXPECT_EQ(cache.ListAll(),
              (std::vector<std::string>{"bad/nosize.svg", "bad/truncated.svg", "ok/wide.svg"}));
    const std::vector<std::string> errors = cache.ValidateAll();
    ASSERT_EQ(errors.size(), 2u);
    const std::string prefix = dir.dir().generic_string();
    EXPECT_EQ(errors[0], prefix +
                             "/bad/nosize.svg: could not rasterise: <svg>: expected a viewBox "
                             "or an absolute width and height");
    EXPECT_EQ(errors[1], prefix +
                             "/bad/truncated.svg: could not rasterise: line 2: unterminated "
                             "<rect> tag");
    const qb::SpriteId wide = cache.Find("ok/wide.svg");
    ASSERT_TRUE(cache.IsValid(wide));
    EXPECT_FLOAT_EQ(cache.Info(wide).Aspect(), 4.0f);
    // The 4:1 picture in a 100 by 100 box is bound by its width: 100 / 4 = 25 high.
    auto surface = cache.Rasterise(wide, 100, 100);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->w, 100);  // fitted in its own aspect
    EXPECT_EQ(surface->h, 25);
}

TEST(SpriteCache, BucketsRoundUpOnARatioLadder) {
    struct Case {
        float px;
        int bucket;
    };
    // Zero, negative and NaN sizes land in the smallest bucket, an exact rung such as 120 stays
    // put, and oversized requests stop at kMaxRasterSide.
    const Case cases[] = {{0, 16},    {-5, 16},     {std::nanf(""), 16},
                          {16, 16},   {16.01f, 20}, {100, 120},
                          {120, 120}, {121, 150},   {250, 256},
                          {960, 960}, {1900, 1920}, {1e6f, qb::SpriteCache::kMaxRasterSide}};
    for (const Case& c : cases) {
        EXPECT_EQ(qb::SpriteCache::BucketSize(c.px), c.bucket) << c.px;
    }
    for (float px = 16; px < 4000; px *= 1.1f) {
        const int b = qb::SpriteCache::BucketSize(px);
        EXPECT_GE(static_cast<float>(b), px);
        // Caps the waste: up to 252 px the 64 px allowance is the looser bound (100 allows 164),
        // above it the 25 percent one (1000 allows 1251).
        EXPECT_LE(static_cast<float>(b), std::max(px * 1.25f + 1.0f, px + 64.0f));
    }
}

TEST_F(RenderTest, MovingOrSlightlyScaledSpritesReuseTheirRasterAndResizeClearsThem) {
    const qb::SpriteId square = Sprite("test/square.svg");
    qb::SpriteCache& cache = r_->sprites();
    auto draw = [&](qb::Vec2 at, float size) {
        Frame([&](qb::Renderer& r) {
            qb::SpriteDraw d;
            d.sprite = square;
            d.position = at;
            d.size = {size, size};
            // The angle changes with the position as well, so turning must not cost a raster
            // either.
            d.rotation = at.x * 10;
            r.DrawSprite(d);
        });
    };
    // 50 px per unit: 2.0 .. 2.3 units is 100 .. 115 px, all in the 120 px bucket.
    for (int i = 0; i < 10; ++i) {
        draw({0.1f * static_cast<float>(i), 0}, 2.0f + 0.03f * static_cast<float>(i));
    }
    EXPECT_EQ(cache.rasteriseCount(), 1u);
    draw({0, 0}, 2.6f);  // 130 px: the next bucket
    EXPECT_EQ(cache.rasteriseCount(), 2u);
    // The 120 px raster stays beside the new one.
    EXPECT_EQ(cache.textureCount(), 2u);

    // The check inside the listener proves nothing if it never runs, hence the flag.
    bool told = false;
    r_->SetResizeListener([&](qb::Vec2 size) {
        told = true;
        EXPECT_EQ(size, (qb::Vec2{1080, 1920}));
    });
    std::string error;
    ASSERT_TRUE(r_->Resize(1080, 1920, &error)) << error;
    EXPECT_TRUE(told);
    EXPECT_EQ(cache.textureCount(), 0u);
    // Twice the pixels per unit now: the same sprite is rasterised at its new size.
    const qb::FrameImage img = Frame([&](qb::Renderer& r) {
        qb::SpriteDraw d;
        d.sprite = square;
        d.size = {2, 2};
        r.DrawSprite(d);
    });
    EXPECT_EQ(cache.textureCount(), 1u);
    // 2 units at 100 px each make a 200 px square around x = 540, so its right edge is at 640: 639
    // is square, 641 sky.
    EXPECT_TRUE(Near(img.At(540 + 99, 960), kSquarePx));
    EXPECT_TRUE(Near(img.At(540 + 101, 960), kSkyPx));
}

TEST_F(RenderTest, ALostDeviceDropsTexturesAndDrawingGoesOn) {
    const qb::SpriteId square = Sprite("test/square.svg");
    auto draw = [&] {
        return Frame([&](qb::Renderer& r) {
            qb::SpriteDraw d;
            d.sprite = square;
            r.DrawSprite(d);
            // Draws text too, because the reset must empty texts() as well as the sprite textures.
            r.DrawText("12", {20, 20}, {});
        });
    };
    draw();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    EXPECT_TRUE(r_->HandleEvent(reset));
    EXPECT_EQ(r_->sprites().textureCount(), 0u);
    EXPECT_EQ(r_->texts().size(), 0u);
    const qb::FrameImage img = draw();
    EXPECT_TRUE(Near(img.At(270, 480), kSquarePx));
    // One raster before the reset and one after; the sprite id itself stays usable.
    EXPECT_EQ(r_->sprites().rasteriseCount(), 2u);
}

TEST_F(RenderTest, UnusedRastersAreDroppedAfterAWhile) {
    const qb::SpriteId square = Sprite("test/square.svg");
    Frame([&](qb::Renderer& r) {
        qb::SpriteDraw d;
        d.sprite = square;
        r.DrawSprite(d);
    });
    EXPECT_EQ(r_->sprites().textureCount(), 1u);
    // Empty frames are enough to age a raster; the count goes two past kKeepFrames.
    for (uint64_t i = 0; i < qb::SpriteCache::kKeepFrames + 2; ++i) {
        Frame([](qb::Renderer&) {});
    }
    EXPECT_EQ(r_->sprites().textureCount(), 0u);
}

TEST(SpriteCache, EverySpriteInTheRepositoryRasterises) {
    qb::SpriteCache cache;
    const std::vector<std::string> errors = cache.ValidateAll();
    std::string all;
    for (const std::string& e : errors) {
        all += e + "\n";
    }
    EXPECT_TRUE(errors.empty()) << all;
    // An empty folder would also give no errors, so this keeps the test from passing on nothing.
    EXPECT_FALSE(cache.ListAll().empty());
}

}  // namespace
