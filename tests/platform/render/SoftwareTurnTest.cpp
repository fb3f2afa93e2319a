/*
 * Holds the turning code to SDL's own software renderer, byte for byte. Each row of the case table
 * gets one picture, which BySdl draws with a renderer and ByTurn draws by stretching, turning with
 * PlanTurn and TurnPixels, and blitting. Both paint over a fresh Backdrop with the same colour and
 * alpha modulation, so their results can be compared directly. A second test checks that a pixel
 * format without whole-byte channels is refused.
 */
#include "platform/render/SoftwareTurn.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// A picture with soft and hard edges, flat patches and see-through parts: a disc whose
// alpha falls off, on stripes, in the corner a transparent notch.
Surface Picture(int w, int h, Uint32 format) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (x - w * 0.4f) / w, dy = (y - h * 0.55f) / h;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Fully opaque up to d = 1/3, then falling to 0 at 0.5: d = 0.375 gives 0.125 * 6 =
            // 0.75 and alpha 191. Testing d > 0.5 first keeps a negative value out of the cast to
            // Uint8.
            const Uint8 a = d > 0.5f ? 0 : static_cast<Uint8>(255 * std::min(1.0f, (0.5f - d) * 6));
            const Uint8 r = static_cast<Uint8>((x * 37) % 256);
            const Uint8 g = (y / 3) % 2 ? 200 : 40;
            const Uint8 b = static_cast<Uint8>(x * 255 / std::max(1, w - 1));
            // The notch is zero in every channel, while pixels outside the disc keep their colour
            // at alpha 0; linear filtering can therefore pull in either at an edge.
            const Uint32 px = x < 3 && y < 3 ? 0 : SDL_MapRGBA(s->format, r, g, b, a);
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &px, 4);
        }
    }
    return s;
}

// The window's stand-in: an opaque surface with a gradient behind the copy.
Surface Backdrop() {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 160, 140, 32, SDL_PIXELFORMAT_RGB888));
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint32 px = SDL_MapRGB(s->format, static_cast<Uint8>(x), static_cast<Uint8>(y),
                                         static_cast<Uint8>(255 - x));
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &px, 4);
        }
    return s;
}

struct Case {
    const char* name;
    int w, h;      // the picture
    SDL_Rect dst;  // where it is drawn, scaled to this size
    double angle;  // clockwise degrees, as SDL takes them
    // Pivot measured from the top-left of dst, in drawn pixels: {20, 15.5} is the middle of a 40
    // by 31 dst.
    SDL_FPoint centre;
    int flip;
    Uint32 format;
};

// SDL's own turned copy, through its software renderer.
Surface BySdl(const Case& c, SDL_Surface* picture) {
    Surface out = Backdrop();
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(out.get());
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(t, 250, 200, 255);
    SDL_SetTextureAlphaMod(t, 230);
    const SDL_FRect dst{static_cast<float>(c.dst.x), static_cast<float>(c.dst.y),
                        static_cast<float>(c.dst.w), static_cast<float>(c.dst.h)};
    SDL_RenderCopyExF(r, t, nullptr, &dst, c.angle, &c.centre,
                      static_cast<SDL_RendererFlip>(c.flip));
    // The copy may still be queued; it has to reach out's pixels before the renderer goes.
    SDL_RenderFlush(r);
    // Destroying the renderer frees its textures too, so the texture must go first.
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    return out;
}

// The same from the picture stretched once (as the sprite cache keeps it) and turned by
// PlanTurn and TurnPixels, then blended unscaled.
Surface ByTurn(const Case& c, SDL_Surface* picture) {
    const bool scaled = c.w != c.dst.w || c.h != c.dst.h;
    Surface stretched(SDL_CreateRGBSurfaceWithFormat(0, c.dst.w, c.dst.h, 32, c.format));
    if (scaled) {
        SDL_SoftStretchLinear(picture, nullptr, stretched.get(), nullptr);
    } else {
        // Without this a picture with alpha would be blended into the empty surface, its colours
        // scaled by their alpha, instead of copied.
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(picture, nullptr, stretched.get(), nullptr);
    }
    const qb::TurnPlan plan = qb::PlanTurn(c.dst.w, c.dst.h, c.angle, c.centre);
    // A scaled picture comes out as ARGB8888 whatever it was, so for the scaled kRgba rows
    // TurnPixels also has to reorder the channels; an unscaled one keeps its format.
    const Uint32 turnedFormat = scaled ? static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888) : c.format;
    Surface turned(
        SDL_CreateRGBSurfaceWithFormat(0, plan.bounds.w, plan.bounds.h, 32, turnedFormat));
    const qb::PixelsView from{static_cast<const Uint8*>(stretched->pixels), stretched->w,
                              stretched->h, stretched->pitch, c.format};
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return a Surface.
    EXPECT_TRUE(qb::TurnPixels(from, plan, c.centre, c.flip & SDL_FLIP_HORIZONTAL,
                               c.flip & SDL_FLIP_VERTICAL, static_cast<Uint8*>(turned->pixels),
                               turned->pitch, turnedFormat));
    SDL_SetSurfaceBlendMode(turned.get(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(turned.get(), 250, 200, 255);
    SDL_SetSurfaceAlphaMod(turned.get(), 230);
    Surface out = Backdrop();
    // bounds is relative to dst and can start outside it: a 30 by 22 picture turned 90 degrees
    // about {15, 11} spans x 4 to 26 and y -4 to 26.
    SDL_Rect at{c.dst.x + plan.bounds.x, c.dst.y + plan.bounds.y, plan.bounds.w, plan.bounds.h};
    // The blit clips to the backdrop, which the row at {140, 120} with size 40 overhangs on the
    // right and below.
    SDL_BlitSurface(turned.get(), nullptr, out.get(), &at);
    return out;
}

TEST(SoftwareTurn, GivesSdlsSoftwareRendererPixelForPixel) {
    constexpr Uint32 kRgba = SDL_PIXELFORMAT_ABGR8888;  // the rasteriser's byte order
    constexpr Uint32 kArgb = SDL_PIXELFORMAT_ARGB8888;
    constexpr int kH = SDL_FLIP_HORIZONTAL, kV = SDL_FLIP_VERTICAL;
    // clang-format off
    const Case cases[] = {
        {"a small turn, scaled down", 49, 38, {40, 30, 40, 31}, 5.26, {20, 15.5f}, 0, kRgba},
        {"a wide turn about a corner", 24, 32, {60, 50, 19, 23}, 117.71, {0, 23}, 0, kRgba},
        {"mirrored, turned back", 49, 38, {50, 40, 40, 31}, -177.67, {20.3f, 15.2f}, kH, kRgba},
        {"both mirrors, off-centre", 20, 18, {70, 60, 16, 14}, 103.52, {3.7f, 12.1f}, kH | kV, kRgba},
        {"mirrored only", 40, 62, {30, 20, 32, 52}, 0, {16, 26}, kV, kRgba},
        {"a quarter turn", 40, 30, {60, 50, 30, 22}, 90, {15, 11}, kH, kRgba},
        {"a half turn", 40, 30, {60, 50, 30, 22}, -180, {15, 11}, 0, kArgb},
        {"three quarters, mirrored", 40, 30, {60, 50, 30, 22}, 270, {2, 20}, kV, kRgba},
        {"unscaled, its own format", 33, 27, {60, 50, 33, 27}, 33.3, {16.5f, 13.5f}, 0, kRgba},
        {"unscaled ARGB", 33, 27, {60, 50, 33, 27}, -61, {16.5f, 13.5f}, kH, kArgb},
        {"scaled up, past the edge", 16, 16, {140, 120, 40, 40}, 45, {20, 20}, 0, kRgba},
        {"more than a whole turn", 30, 30, {50, 50, 36, 36}, 737.5, {18, 18}, 0, kArgb},
        {"a thin sliver", 3, 40, {50, 50, 2, 30}, 71, {1, 15}, 0, kRgba},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Surface picture = Picture(c.w, c.h, c.format);
        const Surface want = BySdl(c, picture.get());
        const Surface got = ByTurn(c, picture.get());
        // Counts rows, not bytes: each memcmp adds at most 1, and it spans w * 4 bytes so that
        // padding up to the pitch is left out.
        int differ = 0;
        for (int y = 0; y < want->h; ++y)
            differ += std::memcmp(static_cast<Uint8*>(want->pixels) + y * want->pitch,
                                  static_cast<Uint8*>(got->pixels) + y * got->pitch,
                                  static_cast<size_t>(want->w) * 4) != 0;
        EXPECT_EQ(differ, 0) << c.name << ": rows that differ";
    }
}

TEST(SoftwareTurn, RefusesFormatsWithoutByteChannels) {
    const qb::TurnPlan plan = qb::PlanTurn(4, 4, 30, {2, 2});
    // src is 4 rows of 16 bytes and out has the full planned size, so the buffers give no ground
    // for refusal.
    std::vector<Uint8> src(64), out(static_cast<size_t>(plan.bounds.w * plan.bounds.h) * 4);
    // Four bytes a pixel like the formats used above, but its 10-bit channels straddle byte
    // borders.
    const qb::PixelsView from{src.data(), 4, 4, 16, SDL_PIXELFORMAT_ARGB2101010};
    EXPECT_FALSE(qb::TurnPixels(from, plan, {2, 2}, false, false, out.data(), plan.bounds.w * 4,
                                SDL_PIXELFORMAT_ARGB8888));
}

}  // namespace
