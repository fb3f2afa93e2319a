#include "platform/render/SoftwareTurn.h"

#include "platform/core/SdlLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace qb {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Which byte of a pixel (in memory) holds each byte of the source pixel, for two 32-bit
// formats with the same four channels; false when a channel is not a whole byte.
bool BytePlaces(Uint32 from, Uint32 to, std::array<int, 4>& place) {
    int bpp = 0;
    Uint32 f[4]{}, t[4]{};
    if (!SDL_PixelFormatEnumToMasks(from, &bpp, &f[0], &f[1], &f[2], &f[3]) || bpp != 32 ||
        !SDL_PixelFormatEnumToMasks(to, &bpp, &t[0], &t[1], &t[2], &t[3]) || bpp != 32) {
        return false;
    }
    auto byteOf = [](Uint32 mask) {
        for (int i = 0; i < 4; ++i)
            if (mask == (0xFFu << (8 * i))) return i;
        return -1;
    };
    for (int c = 0; c < 4; ++c) {
        const int a = byteOf(f[c]);
        const int b = byteOf(t[c]);
        if (a < 0 || b < 0) return false;
        place[static_cast<size_t>(a)] = b;
    }
    return true;
}

// A point turned about the centre, as SDL finds the turned picture's corners.
void TurnPoint(double x, double y, double sine, double cosine, SDL_FPoint centre, double& outX,
               double& outY) {
    x -= centre.x;
    y -= centre.y;
    outX = cosine * x - sine * y + centre.x;
    outY = sine * x + cosine * y + centre.y;
}

enum class Order { Same, RedBlue, Any };  // the output's bytes against the picture's

struct Row {
    const PixelsView& src;
    const std::array<int, 4>& place;
    int icos, isin;
    int lastX, lastY;
    int width;
};

// The output pixels [first, end) of a row that may sample the picture: those whose
// sample point stays inside [low, high] (16.16) along one axis, with a pixel to spare on
// each side (the pixels themselves are still tested one by one).
void Reach(long long start, long long step, long long low, long long high, int width, int& first,
           int& end) {
    if (step == 0) {
        const bool in = start >= low && start <= high;
        first = 0;
        end = in ? width : 0;
        return;
    }
    double a = static_cast<double>(low - start) / static_cast<double>(step);
    double b = static_cast<double>(high - start) / static_cast<double>(step);
    if (a > b) std::swap(a, b);
    const double w = static_cast<double>(width);
    first = static_cast<int>(std::clamp(std::floor(a) - 1.0, 0.0, w));
    end = static_cast<int>(std::clamp(std::ceil(b) + 2.0, 0.0, w));
    if (end < first) end = first;
}

template <bool FlipX, bool FlipY, Order O>
void TurnSpan(const Row& r, int first, int end, int sdx, int sdy, Uint8* d) {
    const ptrdiff_t stepX = FlipX ? -4 : 4;
    const ptrdiff_t stepY = FlipY ? -r.src.pitch : r.src.pitch;
    for (int x = first; x < end; ++x, d += 4, sdx += r.icos, sdy += r.isin) {
        int dx = sdx >> 16;
        int dy = sdy >> 16;
        if (FlipX) dx = r.lastX - dx;
        if (FlipY) dy = r.lastY - dy;
        if (dx <= -1 || dy <= -1 || dx >= r.lastX || dy >= r.lastY) {
            std::memset(d, 0, 4);
            continue;
        }
        // A mirrored picture is sampled from its mirrored side, stepping backwards.
        const Uint8* p00 = r.src.pixels +
                           static_cast<ptrdiff_t>(dy + (FlipY ? 1 : 0)) * r.src.pitch +
                           static_cast<ptrdiff_t>(dx + (FlipX ? 1 : 0)) * 4;
        const Uint8* p01 = p00 + stepX;
        const Uint8* p10 = p00 + stepY;
        const Uint8* p11 = p10 + stepX;
        Uint32 q00, q01, q10, q11;
        std::memcpy(&q00, p00, 4);
        std::memcpy(&q01, p01, 4);
        std::memcpy(&q10, p10, 4);
        std::memcpy(&q11, p11, 4);
        Uint8 v[4];
        if (q00 == q01 && q00 == q10 && q00 == q11) {
            // A flat patch blends to itself.
            std::memcpy(v, &q00, 4);
        } else {
            const int ex = sdx & 0xffff;
            const int ey = sdy & 0xffff;
            for (size_t i = 0; i < 4; ++i) {
                const int t1 = (((p01[i] - p00[i]) * ex) >> 16) + p00[i];
                const int t2 = (((p11[i] - p10[i]) * ex) >> 16) + p10[i];
                v[i] = static_cast<Uint8>((((t2 - t1) * ey) >> 16) + t1);
            }
        }
        if constexpr (O == Order::Same) {
            std::memcpy(d, v, 4);
        } else if constexpr (O == Order::RedBlue) {
            d[0] = v[2];
            d[1] = v[1];
            d[2] = v[0];
            d[3] = v[3];
        } else {
            for (size_t i = 0; i < 4; ++i)
                d[r.place[i]] = v[i];
        }
    }
}

template <bool FlipX, bool FlipY>
void TurnSpanIn(const Row& r, Order o, int first, int end, int sdx, int sdy, Uint8* d) {
    switch (o) {
        case Order::Same:
            return TurnSpan<FlipX, FlipY, Order::Same>(r, first, end, sdx, sdy, d);
        case Order::RedBlue:
            return TurnSpan<FlipX, FlipY, Order::RedBlue>(r, first, end, sdx, sdy, d);
        case Order::Any:
            return TurnSpan<FlipX, FlipY, Order::Any>(r, first, end, sdx, sdy, d);
    }
}

// One output row, starting from the sample point (sdx, sdy): transparent where it
// cannot reach the picture, sampled where it may.
void TurnRow(const Row& r, bool flipX, bool flipY, Order o, int sdx, int sdy, Uint8* d) {
    // Along each axis the sample's whole part must lie in [0, last - 1], mirrored or not.
    const long long loX = flipX ? 1 : 0, hiX = flipX ? r.lastX : r.lastX - 1;
    const long long loY = flipY ? 1 : 0, hiY = flipY ? r.lastY : r.lastY - 1;
    int ax = 0, bx = 0, ay = 0, by = 0;
    Reach(sdx, r.icos, loX * 65536, hiX * 65536 + 65535, r.width, ax, bx);
    Reach(sdy, r.isin, loY * 65536, hiY * 65536 + 65535, r.width, ay, by);
    const int first = std::max(ax, ay);
    const int end = std::max(first, std::min(bx, by));
    std::memset(d, 0, static_cast<size_t>(first) * 4);
    std::memset(d + static_cast<ptrdiff_t>(end) * 4, 0, static_cast<size_t>(r.width - end) * 4);
    const int fx = sdx + first * r.icos;
    const int fy = sdy + first * r.isin;
    Uint8* at = d + static_cast<ptrdiff_t>(first) * 4;
    if (flipX) {
        if (flipY) return TurnSpanIn<true, true>(r, o, first, end, fx, fy, at);
        return TurnSpanIn<true, false>(r, o, first, end, fx, fy, at);
    }
    if (flipY) return TurnSpanIn<false, true>(r, o, first, end, fx, fy, at);
    TurnSpanIn<false, false>(r, o, first, end, fx, fy, at);
}

}  // namespace

TurnPlan PlanTurn(int width, int height, double angle, SDL_FPoint centre) {
    const double radians = angle * (kPi / 180.0);
    const double sine = std::sin(radians);
    const double cosine = std::cos(radians);
    double x[4], y[4];
    TurnPoint(0.5, 0.5, sine, cosine, centre, x[0], y[0]);
    TurnPoint(width - 0.5, 0.5, sine, cosine, centre, x[1], y[1]);
    TurnPoint(0.5, height - 0.5, sine, cosine, centre, x[2], y[2]);
    TurnPoint(width - 0.5, height - 0.5, sine, cosine, centre, x[3], y[3]);
    TurnPlan plan;
    const int minX =
        static_cast<int>(std::floor(std::min(std::min(x[0], x[1]), std::min(x[2], x[3]))));
    const int maxX =
        static_cast<int>(std::ceil(std::max(std::max(x[0], x[1]), std::max(x[2], x[3]))));
    const int minY =
        static_cast<int>(std::floor(std::min(std::min(y[0], y[1]), std::min(y[2], y[3]))));
    const int maxY =
        static_cast<int>(std::ceil(std::max(std::max(y[0], y[1]), std::max(y[2], y[3]))));
    plan.bounds = {minX, minY, maxX - minX, maxY - minY};
    // Sampling walks the picture backwards: the turn is clockwise on a y-down screen.
    plan.sine = static_cast<int>(-sine * 65536.0);
    plan.cosine = static_cast<int>(cosine * 65536.0);
    const int quarters = static_cast<int>(angle / 90);
    if (quarters == angle / 90) {
        // Whole quarter turns move whole pixels; the box is the picture's, turned.
        plan.quarter = ((quarters % 4) + 4) % 4;
        if (plan.quarter & 1) {
            plan.bounds.w = height;
            plan.bounds.h = width;
        } else {
            plan.bounds.w = width;
            plan.bounds.h = height;
        }
    }
    return plan;
}

bool TurnPixels(const PixelsView& src, const TurnPlan& plan, SDL_FPoint centre, bool flipX,
                bool flipY, Uint8* out, int outPitch, Uint32 outFormat) {
    std::array<int, 4> place{};
    if (!BytePlaces(src.format, outFormat, place) || src.width <= 0 || src.height <= 0)
        return false;
    const int w = plan.bounds.w;
    const int h = plan.bounds.h;
    const int lastX = src.width - 1;
    const int lastY = src.height - 1;
    auto at = [&](int x, int y) {
        return src.pixels + static_cast<ptrdiff_t>(y) * src.pitch + static_cast<ptrdiff_t>(x) * 4;
    };
    auto put = [&](Uint8* d, const Uint8* s) {
        for (size_t i = 0; i < 4; ++i)
            d[place[i]] = s[i];
    };

    if (plan.quarter >= 0) {
        for (int y = 0; y < h; ++y) {
            Uint8* row = out + static_cast<ptrdiff_t>(y) * outPitch;
            for (int x = 0; x < w; ++x) {
                int sx = 0, sy = 0;
                switch (plan.quarter) {
                    case 0:
                        sx = flipX ? lastX - x : x;
                        sy = flipY ? lastY - y : y;
                        break;
                    case 1:
                        sx = flipX ? lastX - y : y;
                        sy = flipY ? x : lastY - x;
                        break;
                    case 2:
                        sx = flipX ? x : lastX - x;
                        sy = flipY ? y : lastY - y;
                        break;
                    default:
                        sx = flipX ? y : lastX - y;
                        sy = flipY ? lastY - x : x;
                        break;
                }
                put(row + static_cast<ptrdiff_t>(x) * 4, at(sx, sy));
            }
        }
        return true;
    }

    // Each output pixel's centre, walked back into the picture in 16.16 fixed point, and
    // the four pixels around it blended (those at the picture's last row and column are
    // left out, so the edge stays transparent).
    const int cx = static_cast<int>(centre.x * 65536.0);
    const int cy = static_cast<int>(centre.y * 65536.0);
    constexpr int kHalf = 1 << 15;
    const Order order = place == std::array<int, 4>{0, 1, 2, 3}   ? Order::Same
                        : place == std::array<int, 4>{2, 1, 0, 3} ? Order::RedBlue
                                                                  : Order::Any;
    const Row row{src, place, plan.cosine, plan.sine, lastX, lastY, w};
    for (int y = 0; y < h; ++y) {
        const double fromX = plan.bounds.x + 0.5 - centre.x;
        const double fromY = plan.bounds.y + y + 0.5 - centre.y;
        const int sdx = static_cast<int>((plan.cosine * fromX - plan.sine * fromY) + cx - kHalf);
        const int sdy = static_cast<int>((plan.sine * fromX + plan.cosine * fromY) + cy - kHalf);
        Uint8* d = out + static_cast<ptrdiff_t>(y) * outPitch;
        TurnRow(row, flipX, flipY, order, sdx, sdy, d);
    }
    return true;
}

}  // namespace qb
