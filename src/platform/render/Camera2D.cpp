/*
 * Maps world units (y up) to viewport pixels (y down) and back, with one scale for both axes that
 * PixelsPerUnit reports as 0 for an unusable size.
 */
#include "platform/render/Camera2D.h"

namespace qb {

float Camera2D::PixelsPerUnit(const PixelRect& viewport) const {
    // The negated tests also catch NaN. A height of 1920 at size 5 gives 192.
    if (!(orthographicSize > 0.0f) || !(viewport.h > 0.0f)) return 0.0f;
    return viewport.h / (2.0f * orthographicSize);
}

Vec2 Camera2D::ViewSize(const PixelRect& viewport) const {
    const float ppu = PixelsPerUnit(viewport);
    if (ppu <= 0.0f) return {};
    return {viewport.w / ppu, viewport.h / ppu};
}

Vec2 Camera2D::WorldToScreen(Vec2 world, const PixelRect& viewport) const {
    const float ppu = PixelsPerUnit(viewport);
    const Vec2 c = viewport.Center();
    // A zero scale puts every finite point at the viewport's centre.
    return {c.x + (world.x - position.x) * ppu, c.y - (world.y - position.y) * ppu};
}

Vec2 Camera2D::ScreenToWorld(Vec2 screen, const PixelRect& viewport) const {
    const float ppu = PixelsPerUnit(viewport);
    if (ppu <= 0.0f) return position;
    const Vec2 c = viewport.Center();
    return {position.x + (screen.x - c.x) / ppu, position.y - (screen.y - c.y) / ppu};
}

}  // namespace qb
