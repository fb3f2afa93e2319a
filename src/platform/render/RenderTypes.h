// Plain value types of the drawing layer: pixel rectangles, insets, 8-bit colours, a
// captured frame, sprite ids and the letterbox that keeps the game area at 9:16.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace qb {

/// A rectangle in pixels, origin top-left, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;

    constexpr bool operator==(const PixelRect&) const = default;
    constexpr Vec2 Size() const { return {w, h}; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
};

/// Distances in pixels from the left, top, right and bottom edges.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const Insets&) const = default;
};

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

inline uint8_t ToByte(float channel) {
    // NaN falls to 0 through the comparison, so a broken colour never wraps around.
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<uint8_t>(channel * 255.0f + 0.5f);
}
inline Rgba8 ToRgba8(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

/// A frame read back from the renderer, RGBA, rows top to bottom.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;

    Rgba8 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

/// Index of a sprite known to a SpriteCache; kNoSprite draws nothing.
using SpriteId = uint32_t;
inline constexpr SpriteId kNoSprite = 0xFFFFFFFFu;

/// The portrait aspect (width / height) the game is designed for.
inline constexpr float kGameAspect = 9.0f / 16.0f;
/// The game area fills any window between these aspects (a tall phone and a tablet);
/// beyond them it keeps the nearest one and the rest of the window shows the backdrop.
inline constexpr float kTallestGameAspect = 9.0f / 21.0f;
inline constexpr float kWidestGameAspect = 3.0f / 4.0f;

/// The largest rectangle of the given aspect centred in a window of w x h pixels; the
/// rest of the window shows bars. Edges are whole pixels so nothing is drawn half into a
/// bar.
PixelRect LetterboxRect(int windowWidth, int windowHeight, float aspect = kGameAspect);
/// The game area in a window of w x h pixels: the whole window from 9 : 21 to 3 : 4,
/// else the largest centred rectangle of the nearest of those aspects.
PixelRect GameAreaRect(int windowWidth, int windowHeight);

/// Parses "left,top,right,bottom" in pixels (the --safe-area flag); false on anything else.
bool ParseInsets(const std::string& text, Insets& out);

}  // namespace qb
