// A turned (and mirrored) copy of a picture, computed as SDL's software renderer computes
// one, pixel for pixel, but into a buffer the caller keeps instead of surfaces made and
// freed on every draw. The renderer then blends the result unscaled, as SDL would.
//
// SDL turns a w x h picture about `centre` (pixels from its top-left) clockwise by
// `angle` degrees: multiples of 90 degrees move whole pixels, other angles sample the
// picture bilinearly at each output pixel's centre in 16.16 fixed point.
#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

namespace qb {

struct TurnPlan {
    SDL_Rect bounds{};  // the turned picture, relative to the unturned one's top-left
    int sine = 0;       // 16.16 steps through the picture per output pixel
    int cosine = 0;
    int quarter = -1;  // 0..3 for a multiple of 90 degrees, else -1
};

/// Where a w x h picture turned by `angle` degrees about `centre` lands, and the steps to
/// sample it.
TurnPlan PlanTurn(int width, int height, double angle, SDL_FPoint centre);

/// A 32-bit picture with alpha: its pixels, rows `pitch` bytes apart, in `format`.
struct PixelsView {
    const Uint8* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
};

/// Writes the turned picture (plan.bounds' size) into `out`, rows `outPitch` bytes apart,
/// in `outFormat` (a 32-bit format with the same channels, in any order); pixels the
/// picture does not reach become transparent black. False for a format it cannot handle.
bool TurnPixels(const PixelsView& source, const TurnPlan& plan, SDL_FPoint centre, bool flipX,
                bool flipY, Uint8* out, int outPitch, Uint32 outFormat);

}  // namespace qb
