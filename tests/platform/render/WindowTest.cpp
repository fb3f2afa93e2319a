/*
 * These tests drive a renderer that owns a real window and check it by reading pixels back. SetUp
 * makes the window, the camera and one sprite; Draw renders that sprite on a sky-coloured frame
 * but leaves presenting to the caller, because captures and screenshots are taken between the two.
 * Pump passes queued SDL events to the renderer, which is how a resize or a mode change reaches
 * it. The sprite id is loaded once and must stay usable when the textures behind it are dropped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RenderFixture.h"

namespace {

using namespace qbtest;

// A real window: under X when there is a display (xvfb-run), otherwise on SDL's dummy
// video driver, which still gives windows a software framebuffer.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The final 0 keeps an SDL_VIDEODRIVER that is already set, so a driver chosen by the
        // caller wins over the dummy one.
        if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string error;
        qb::WindowOptions options;
        options.vsync = false;
        r_ = qb::Renderer::CreateWindowed(options, &error);
        // Skipping in SetUp also skips the test body, so the tests may use r_ without a null
        // check.
        if (!r_) GTEST_SKIP() << "no window here: " << error;
        qb::Camera2D cam;
        cam.orthographicSize = 9.6f;
        r_->SetCamera(cam);
        square_ = r_->sprites().Load("test/square.svg");
    }

    void Draw() {
        r_->BeginFrame(kSky);
        qb::SpriteDraw d;
        d.sprite = square_;
        d.size = {2, 2};
        r_->DrawSprite(d);
        r_->EndFrame();
    }

    // Lets the window system deliver what it has, through the renderer's hook.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            r_->HandleEvent(e);
        }
    }

    std::unique_ptr<qb::Renderer> r_;
    qb::SpriteId square_ = qb::kNoSprite;
};

TEST_F(WindowTest, DrawsLikeOffscreenAndScreenshotsOnlyBeforePresent) {
    ASSERT_FALSE(r_->IsOffscreen());
    EXPECT_EQ(r_->ScreenSize(), (qb::Vec2{540, 960}));
    Draw();
    const qb::FrameImage img = r_->CaptureFrame();
    EXPECT_TRUE(Near(img.At(270, 480), kSquarePx))
        << r_->BackendName() << " " << Show(img.At(270, 480));
    EXPECT_TRUE(Near(img.At(10, 10), kSkyPx)) << Show(img.At(10, 10));

    // The process id in the name keeps test runs side by side from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("qb-window-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    std::string error;
    EXPECT_TRUE(r_->SaveScreenshot(path, &error)) << error;
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
    r_->Present();
    EXPECT_FALSE(r_->SaveScreenshot(path, &error));
    EXPECT_NE(error.find("already presented"), std::string::npos) << error;
}

// The launch picture fills the window before the first frame, from one texture; a
// picture that cannot be had shows nothing and stops nothing.
TEST_F(WindowTest, TheLaunchPictureCoversTheWindowBeforeTheFirstFrame) {
    r_->ShowLaunchPicture("test/missing.svg");
    EXPECT_EQ(r_->sprites().textureCount(), 0u);
    r_->ShowLaunchPicture("test/square.svg");
    EXPECT_EQ(r_->sprites().textureCount(), 1u);
    const qb::FrameImage img = r_->CaptureFrame();
    // The centre and two points just inside opposite corners of the 540x960 window: a picture that
    // left a border would miss the corners.
    for (const auto& [x, y] : {std::pair{270, 480}, std::pair{2, 2}, std::pair{537, 957}})
        EXPECT_TRUE(Near(img.At(x, y), kSquarePx)) << x << "," << y << " " << Show(img.At(x, y));
    Draw();
    EXPECT_TRUE(Near(r_->CaptureFrame().At(10, 10), kSkyPx)) << "the first frame replaces it";
}

TEST_F(WindowTest, AResizeLetterboxesAndRerasterisesAndF11TogglesFullscreen) {
    Draw();
    ASSERT_EQ(r_->sprites().textureCount(), 1u);
    qb::Vec2 told{};
    r_->SetResizeListener([&](qb::Vec2 size) { told = size; });
    // A square window is wider than the 3:4 limit: the view is 1000 * 3 / 4 = 750 pixels wide,
    // with (1000 - 750) / 2 = 125 pixels of bar on either side.
    ASSERT_TRUE(r_->Resize(1000, 1000));
    Pump();
    EXPECT_EQ(r_->OutputSize(), (qb::Vec2{1000, 1000}));
    EXPECT_EQ(r_->Viewport(), (qb::PixelRect{125, 0, 750, 1000}));  // 3:4 at most
    EXPECT_EQ(told, (qb::Vec2{750, 1000}));
    // The resize drops the textures made for the old size; the next Draw makes them again from the
    // same sprite id.
    EXPECT_EQ(r_->sprites().textureCount(), 0u);
    EXPECT_EQ(r_->WindowToScreen({125 + 10, 20}), (qb::Vec2{10, 20}));

    Draw();
    const qb::FrameImage img = r_->CaptureFrame();
    EXPECT_TRUE(Near(img.At(100, 500), kBarPx)) << Show(img.At(100, 500));
    EXPECT_TRUE(Near(img.At(500, 500), kSquarePx)) << Show(img.At(500, 500));
    r_->Present();

    // The key event is built by hand and given straight to HandleEvent, whose result tells whether
    // the renderer used the key: true for F11, false for a plain letter.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    const bool before = r_->IsFullscreen();
    EXPECT_TRUE(r_->HandleEvent(key));
    Pump();
    EXPECT_NE(r_->IsFullscreen(), before);
    key.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(r_->HandleEvent(key));
}

}  // namespace
