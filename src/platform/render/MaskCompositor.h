// Per-pixel sprite masking that works on every SDL renderer, the software one included:
// the content and the mask are drawn into scratch targets, read back, multiplied on the
// CPU and drawn as one texture. Costs a read-back per masked sprite, so masks are meant
// for small things (pupils inside eye sockets), not for whole screens.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/RenderTypes.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace qb {

class MaskCompositor {
  public:
    /// Draws into the current target with this offset added to every screen position.
    using DrawFn = std::function<void(Vec2 offset)>;

    MaskCompositor() = default;
    ~MaskCompositor();
    MaskCompositor(const MaskCompositor&) = delete;
    MaskCompositor& operator=(const MaskCompositor&) = delete;

    void AttachRenderer(SDL_Renderer* renderer);

    /// Composites `content` kept where `mask` covers (inside) or where it does not
    /// (outside), over the integer box {x, y, w, h} of the screen. `content` must draw with
    /// blending off so its colours land unpremultiplied; `mask` only needs its alpha.
    /// Returns a texture whose top-left w x h pixels hold the result (valid until the
    /// next call), or null when the renderer cannot do it. Leaves the default target set.
    SDL_Texture* Composite(int x, int y, int w, int h, bool inside, const DrawFn& content,
                           const DrawFn& mask);

  private:
    bool Ensure(int w, int h);
    void Release();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* content_ = nullptr;
    SDL_Texture* mask_ = nullptr;
    SDL_Texture* result_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> contentPixels_;
    std::vector<uint32_t> maskPixels_;
};

}  // namespace qb
