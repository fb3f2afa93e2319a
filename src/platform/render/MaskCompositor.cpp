/*
 * Masks one drawing by the alpha of another on the CPU. Composite draws both into their own render
 * targets, reads them back, scales the content's alpha by the mask's and uploads the product to a
 * third texture, which it returns. The three textures are shared by successive calls: Ensure makes
 * them large enough and Release drops them together, so a failed creation leaves none behind.
 * Without AttachRenderer first, Composite returns null.
 */
#include "platform/render/MaskCompositor.h"

#include "platform/core/SdlLibrary.h"

#include <algorithm>

namespace qb {

MaskCompositor::~MaskCompositor() {
    Release();
}

void MaskCompositor::Release() {
    for (SDL_Texture* t : {content_, mask_, result_}) {
        if (t != nullptr) SDL_DestroyTexture(t);
    }
    content_ = mask_ = result_ = nullptr;
    width_ = height_ = 0;
}

void MaskCompositor::AttachRenderer(SDL_Renderer* renderer) {
    // Textures belong to the renderer that made them, so they cannot be carried over to another.
    Release();
    renderer_ = renderer;
}

bool MaskCompositor::Ensure(int w, int h) {
    if (w <= width_ && h <= height_ && content_ != nullptr) return true;
    // Grow in steps so a sprite that swells a little does not recreate the targets.
    const int nw = std::max(w, width_) + 32;
    // Neither side shrinks: with 132x72 held, a request for 140x50 makes 172x104.
    const int nh = std::max(h, height_) + 32;
    Release();
    content_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, nw, nh);
    mask_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, nw, nh);
    result_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, nw, nh);
    if (content_ == nullptr || mask_ == nullptr || result_ == nullptr) {
        Release();
        return false;
    }
    SDL_SetTextureBlendMode(result_, SDL_BLENDMODE_BLEND);
    width_ = nw;
    height_ = nh;
    return true;
}

SDL_Texture* MaskCompositor::Composite(int x, int y, int w, int h, bool inside,
                                       const DrawFn& content, const DrawFn& mask) {
    if (renderer_ == nullptr || w <= 0 || h <= 0 || !Ensure(w, h)) return nullptr;
    // Moves the box's top-left corner to the target's origin, which is where the read-back starts.
    const Vec2 offset{static_cast<float>(-x), static_cast<float>(-y)};
    const SDL_Rect box{0, 0, w, h};
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    contentPixels_.resize(count);
    maskPixels_.resize(count);

    // The frame may itself be going into a texture (the renderer's layer cache).
    SDL_Texture* const frameTarget = SDL_GetRenderTarget(renderer_);
    auto drawInto = [&](SDL_Texture* target, const DrawFn& draw, std::vector<uint32_t>& pixels) {
        if (SDL_SetRenderTarget(renderer_, target) != 0) return false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        draw(offset);
        return SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                    w * 4) == 0;
    };
    const bool ok =
        drawInto(content_, content, contentPixels_) && drawInto(mask_, mask, maskPixels_);
    // Runs before the check of ok, so a failed pass also gives the frame its target back.
    SDL_SetRenderTarget(renderer_, frameTarget);
    if (!ok) return nullptr;

    // RGBA32 is byte order R, G, B, A in memory whatever the endianness.
    auto* c = reinterpret_cast<uint8_t*>(contentPixels_.data());
    const auto* m = reinterpret_cast<const uint8_t*>(maskPixels_.data());
    for (size_t i = 0; i < count; ++i) {
        // Only alpha changes. The added 127 rounds to nearest: alpha 200 under cover 128 is 25727
        // / 255, so 100.
        const unsigned cover = inside ? m[4 * i + 3] : 255u - m[4 * i + 3];
        c[4 * i + 3] = static_cast<uint8_t>((c[4 * i + 3] * cover + 127u) / 255u);
    }
    if (SDL_UpdateTexture(result_, &box, contentPixels_.data(), w * 4) != 0) return nullptr;
    return result_;
}

}  // namespace qb
