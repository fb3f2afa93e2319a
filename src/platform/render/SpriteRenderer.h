// Draws one SVG sprite in the world at the object's transform, rasterised at the size it
// is shown. Sprite paths are relative to assets/sprites.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawSerial.h"

namespace qb {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

struct Bounds2D {
    Vec2 center{};
    Vec2 size{};
    Vec2 min() const { return center - size * 0.5f; }
    Vec2 max() const { return center + size * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y;
    }
};

/// Where a sprite-like quad lands in the world: pivot point, signed size (a negative
/// axis mirrors), pivot and rotation, from the object's world transform.
struct WorldQuad {
    Vec2 position{};
    Vec2 size{};
    Vec2 pivot{0.5f, 0.5f};
    float rotation = 0.0f;

    /// Axis-aligned bounds of the quad (flips and negative scales mirror about the pivot).
    Bounds2D Bounds(bool flipX = false, bool flipY = false) const;
};

class SpriteRenderer : public Component {
  public:
    std::string sprite;      // e.g. "dog/skin1/head.svg"; empty draws nothing
    Vec2 size{1, 1};         // world units before the transform's scale
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the sprite's bottom-left
    bool flipX = false;
    bool flipY = false;
    Color color = Color::White();  // tint, alpha included
    int sortingOrder = 0;          // higher draws later (on top)
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    int maskGroup = 0;  // which SpriteMask(s) affect it (same group number)

    /// World-space axis-aligned bounds of the drawn sprite (also for an empty sprite).
    Bounds2D bounds() const;
    WorldQuad worldQuad() const;
    uint64_t drawSerial() const { return drawSerial_; }

  private:
    uint64_t drawSerial_ = NextDrawSerial();
};

/// A shape (a sprite's alpha) that masked sprites of the same group are clipped against.
/// It is not drawn itself.
class SpriteMask : public Component {
  public:
    std::string sprite;
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    int maskGroup = 0;

    WorldQuad worldQuad() const;
};

}  // namespace qb
