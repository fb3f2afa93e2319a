#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"

namespace {

using namespace qbtest;
using qb::Color;
using qb::Vec2;

// A scene of the shape a level has: a backdrop at rest, a masked sprite, a moving
// sprite and a panel with text drawn over everything.
struct Scene {
    float movingX = 0;
    Color backdrop{0.2f, 0.6f, 0.3f, 1};
    std::string label = "7";
};

class FrameSigningTest : public RenderTest {
  protected:
    void SetUp() override {
        sprites_.Write("circle.svg", kCircleSvg);
        sprites_.Write("square.svg", kSquareSvg);
        // Wider than the game area, so the frame has letterbox bars.
        Make(640, 960, {.spritesDir = sprites_.dir()});
        square_ = Sprite("square.svg");
        circle_ = Sprite("circle.svg");
    }

    void Draw(const Scene& s) {
        r_->BeginFrame(kSky);
        r_->DrawRect({0, 600, 540, 360}, s.backdrop);
        r_->DrawRoundedRect({40, 40, 200, 80}, 20, Color{1, 1, 1, 0.8f});
        const qb::MaskShape shape{circle_, {-3, 2}, {2, 2}, {0.5f, 0.5f}, 0};
        qb::SpriteDraw masked;
        masked.sprite = square_;
        masked.position = {-3, 2};
        masked.size = {3, 3};
        masked.mask = qb::MaskMode::VisibleInside;
        masked.masks = {&shape, 1};
        r_->DrawSprite(masked);
        qb::SpriteDraw moving;
        moving.sprite = square_;
        moving.position = {s.movingX, -1};
        moving.rotation = 10 * s.movingX;
        r_->DrawSprite(moving);
        r_->DrawRect({300, 20, 200, 90}, Color{0.1f, 0.1f, 0.3f, 0.7f});
        r_->DrawText(s.label, {400, 65}, qb::TextStyle{});
        r_->EndFrame();
    }
    uint64_t Sign(const Scene& s) {
        r_->BeginSigning();
        Draw(s);
        return r_->EndSigning();
    }
    qb::FrameImage Plain(const Scene& s) {
        Draw(s);
        return r_->CaptureFrame();
    }
    qb::FrameImage SignedThenDrawn(const Scene& s) {
        Sign(s);
        Draw(s);
        return r_->CaptureFrame();
    }

    TempSprites sprites_;
    qb::SpriteId square_ = qb::kNoSprite, circle_ = qb::kNoSprite;
};

TEST_F(FrameSigningTest, EqualFramesSignEquallyAndAnyChangedArgumentChangesTheSignature) {
    const Scene base;
    const uint64_t signature = Sign(base);
    EXPECT_EQ(Sign(base), signature);
    Scene moved = base, recoloured = base, relabelled = base;
    moved.movingX = 0.01f;
    recoloured.backdrop.g = 0.61f;
    relabelled.label = "6";
    EXPECT_NE(Sign(moved), signature);
    EXPECT_NE(Sign(recoloured), signature);
    EXPECT_NE(Sign(relabelled), signature);
    // Signing draws nothing: the frame drawn before is still the one captured.
    const qb::FrameImage before = Plain(base);
    Sign(moved);
    EXPECT_EQ(r_->CaptureFrame().pixels, before.pixels);
}

TEST_F(FrameSigningTest, FramesDrawnThroughTheLayerCacheMatchFramesDrawnWhole) {
    // Frames in the order a window sees them: moving sprite (layer made, then reused),
    // a change before it (layer made again), a change at the end only, then the first
    // frame again.
    std::vector<Scene> frames(3);
    frames[1].movingX = 1.5f;
    frames[2].movingX = 3;
    frames.push_back(frames[2]);
    frames.back().backdrop = Color{0.5f, 0.3f, 0.2f, 1};
    frames.push_back(frames.back());
    frames.back().label = "6";
    frames.push_back(Scene{});
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const qb::FrameImage cached = SignedThenDrawn(frames[i]);
        const qb::FrameImage whole = Plain(frames[i]);
        ASSERT_EQ(cached.pixels.size(), whole.pixels.size());
        size_t differing = 0;
        for (size_t p = 0; p < whole.pixels.size(); ++p)
            differing += !Near(cached.pixels[p], whole.pixels[p], 1);
        EXPECT_EQ(differing, 0u);  // and the whole frame drawn between leaves the cache be
    }
}

}  // namespace
