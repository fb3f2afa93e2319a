// Shared helpers for the renderer's pixel tests: an offscreen 540x960 renderer whose
// camera shows 50 pixels per world unit, a temporary sprites folder, colour checks.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace qbtest {

inline constexpr qb::Color kSky{0x8F / 255.0f, 0xD3 / 255.0f, 1.0f, 1.0f};  // #8FD3FF
inline constexpr qb::Rgba8 kSkyPx{0x8F, 0xD3, 0xFF, 0xFF};
inline constexpr qb::Rgba8 kSquarePx{0xF2, 0x5C, 0x54, 0xFF};  // assets/sprites/test/square.svg
inline constexpr qb::Rgba8 kBarPx{0, 0, 0, 0xFF};

inline bool Near(qb::Rgba8 a, qb::Rgba8 b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline std::string Show(qb::Rgba8 c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

/// A sprites folder of its own, removed afterwards.
class TempSprites {
  public:
    TempSprites() {
        dir_ = std::filesystem::temp_directory_path() /
               ("qb-sprites-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(dir_);
    }
    ~TempSprites() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        const auto path = dir_ / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
    static inline int counter_ = 0;
};

inline const char* kCircleSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
    "<circle cx='32' cy='32' r='32' fill='#FFFFFF'/></svg>";
inline const char* kSquareSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
    "<rect width='64' height='64' fill='#F25C54'/></svg>";

/// Offscreen renderer, camera at the origin showing 19.2 world units of height.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override { Make(540, 960, {}); }

    void Make(int w, int h, const qb::RenderAssets& assets) {
        std::string error;
        r_ = qb::Renderer::CreateOffscreen(w, h, &error, assets);
        ASSERT_TRUE(r_) << error;
        qb::Camera2D cam;
        cam.orthographicSize = 9.6f;
        r_->SetCamera(cam);
    }

    qb::SpriteId Sprite(const std::string& rel) {
        std::string error;
        const qb::SpriteId id = r_->sprites().Load(rel, &error);
        EXPECT_TRUE(error.empty()) << error;
        return id;
    }

    /// Renders one frame with `draw` and returns it.
    template <class F>
    qb::FrameImage Frame(F&& draw) {
        r_->BeginFrame(kSky);
        draw(*r_);
        r_->EndFrame();
        return r_->CaptureFrame();
    }

    /// Pixel of a world point in the last frame.
    static qb::Rgba8 AtWorld(const qb::Renderer& r, const qb::FrameImage& img, qb::Vec2 world) {
        const qb::Vec2 s = r.WorldToScreen(world);
        return img.At(static_cast<int>(r.Viewport().x + s.x),
                      static_cast<int>(r.Viewport().y + s.y));
    }

    std::unique_ptr<qb::Renderer> r_;
};

}  // namespace qbtest
