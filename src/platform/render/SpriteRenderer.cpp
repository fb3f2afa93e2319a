/*
 * Works out where sprites and masks land in the world. Both components reduce their transform,
 * size and pivot to a WorldQuad through one shared helper, and a sprite's bounds are the upright
 * box around that quad's four rotated corners.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace qb {

namespace {

WorldQuad QuadOf(const Transform& t, Vec2 size, Vec2 pivot) {
    const Vec3 scale = t.lossyScale();
    return {t.position().xy(), {size.x * scale.x, size.y * scale.y}, pivot, t.rotation()};
}

}  // namespace

Bounds2D WorldQuad::Bounds(bool flipX, bool flipY) const {
    // A negative size becomes a positive one with the flip toggled, so a negative scale and a flip
    // on the same axis cancel out. With size.x -2, pivot.x 0.25 and no flip, px is 0.75 and the
    // quad spans -1.5 to 0.5 about the position.
    Vec2 s = size;
    if (s.x < 0) {
        s.x = -s.x;
        flipX = !flipX;
    }
    if (s.y < 0) {
        s.y = -s.y;
        flipY = !flipY;
    }
    // A flip mirrors the picture about its pivot, so the pivot moves to the mirrored spot.
    const float px = flipX ? 1.0f - pivot.x : pivot.x;
    const float py = flipY ? 1.0f - pivot.y : pivot.y;
    const Vec2 corners[4] = {{-px * s.x, -py * s.y},
                             {(1 - px) * s.x, -py * s.y},
                             {-px * s.x, (1 - py) * s.y},
                             {(1 - px) * s.x, (1 - py) * s.y}};
    Vec2 lo = position + Rotate(corners[0], rotation);
    Vec2 hi = lo;
    for (const Vec2 c : corners) {
        const Vec2 p = position + Rotate(c, rotation);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

WorldQuad SpriteRenderer::worldQuad() const {
    return QuadOf(transform(), size, pivot);
}

Bounds2D SpriteRenderer::bounds() const {
    return worldQuad().Bounds(flipX, flipY);
}

WorldQuad SpriteMask::worldQuad() const {
    return QuadOf(transform(), size, pivot);
}

}  // namespace qb
