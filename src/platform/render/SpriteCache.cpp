/*
 * Turns SVG files into SDL textures at the sizes they are drawn and holds on to them between
 * frames. Load reads and parses a file into a slot of sprites_, whose index is the id that the
 * other calls take. Texture rounds the wanted size up to a ladder step, then looks in textures_,
 * then in the disk cache, and only then rasterises. Scaled derives further sizes from such a
 * texture on the software renderer and stores them in the same entry. Uses are stamped with
 * frame_, which EndFrame advances and compares to drop what has gone unused. Texture returns
 * nothing until AttachRenderer has supplied a renderer.
 */
#include "platform/render/SpriteCache.h"
#include "platform/core/AssetPaths.h"
#include "platform/render/ImageLibrary.h"

#include "platform/core/SdlLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace qb {

namespace {

// Error() and DisplayName() return references, so an id out of range needs a string that outlives
// the call. Such an id gets blank text from both, so use IsValid() to tell it from a working
// sprite.
const std::string kEmpty;

// 16, 20, 25, 32, ... each step 1.25 times the one before up to 256 pixels, then every
// 64 pixels: small sprites that pulse or grow keep their texture for a while, large ones
// (backgrounds, panels) are not rasterised a quarter larger than they are shown.
const std::vector<int>& Ladder() {
    static const std::vector<int> steps = [] {
        std::vector<int> v;
        for (double s = 16.0; s < 256.0; s *= 1.25) {
            // Fractions round up, so 31.25 becomes 32 and 39.06 becomes 40. The small subtraction
            // keeps a product that lands a hair above a whole number from being pushed to the next
            // one.
            const int step = static_cast<int>(std::ceil(s - 1e-9));
            if (v.empty() || step > v.back()) v.push_back(step);
        }
        // The growing steps end at 233, and from 256 on the list is linear. Sixty steps of 64 end
        // exactly on kMaxRasterSide, so the cap is itself a step and BucketSize can return the
        // last element for anything larger.
        for (int step = 256; step <= SpriteCache::kMaxRasterSide; step += 64) {
            v.push_back(step);
        }
        return v;
    }();
    return steps;
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Backgrounds cover the screen; knowing they have no transparent pixel lets the renderer
// copy them instead of blending, which the software renderer does much faster. The last
// row and column may be partly covered (the rasteriser fits the picture to whole pixels),
// and copying those at half cover or more shows no difference.
bool IsOpaque(const uint8_t* pixels, int width, int height, int pitch, Uint32 amask) {
    if (amask == 0) return true;
    // Half of the mask, still in the alpha bits' own position: for 0xFF000000 this is 0x7F000000,
    // so an edge pixel passes with alpha 127 or more while an inner one needs 255. Masked values
    // compare directly, without shifting the alpha down.
    const Uint32 half = (amask >> 1) & amask;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            Uint32 px = 0;
            std::memcpy(&px, row + static_cast<ptrdiff_t>(x) * 4, 4);
            const bool edge = x == width - 1 || y == height - 1;
            if (edge ? (px & amask) < half : (px & amask) != amask) return false;
        }
    }
    return true;
}

// False also stands for "cannot tell" (another pixel size, or a failed lock). That costs only
// speed, since the picture is then blended, while a wrong true would lose its transparency.
bool IsOpaque(SDL_Surface* s) {
    if (s->format->Amask == 0) return true;
    if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
    const bool opaque =
        IsOpaque(static_cast<const uint8_t*>(s->pixels), s->w, s->h, s->pitch, s->format->Amask);
    SDL_UnlockSurface(s);
    return opaque;
}

// The alpha mask of a 4-byte pixel format, or 0 for one without alpha (or not 4 bytes).
Uint32 AlphaMask(Uint32 format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) || bpp != 32) return 0;
    return a;
}

// Pixel rows between a surface (rows `pitch` apart) and a packed buffer.
void CopyRows(uint8_t* dst, size_t dstPitch, const uint8_t* src, size_t srcPitch, size_t rowBytes,
              int rows) {
    for (size_t y = 0; y < static_cast<size_t>(rows); ++y)
        std::memcpy(dst + y * dstPitch, src + y * srcPitch, rowBytes);
}

}  // namespace

void SpriteCache::SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

SpriteCache::SpriteCache(std::filesystem::path spritesDir) : dir_(std::move(spritesDir)) {}

// SDL frees a renderer's textures along with the renderer, so the cache must be destroyed, or
// detached with AttachRenderer(nullptr), while its renderer still exists.
SpriteCache::~SpriteCache() {
    ClearTextures();
}

std::filesystem::path SpriteCache::DefaultSpritesDir() {
    return AssetsDir() / "sprites";
}

std::string SpriteCache::DisplayNameOf(const std::string& relativePath) const {
    // Inside the game's assets, name files as a developer sees them in the repository.
    return AssetDisplayName((dir_ / relativePath).lexically_normal());
}

SpriteId SpriteCache::Load(const std::string& relativePath, std::string* error) {
    // Normalised so that different spellings share one sprite: "dog/../cat.svg" and "cat.svg" give
    // the same key. Find() must build its key in the same way.
    const std::string key = std::filesystem::path(relativePath).lexically_normal().generic_string();
    // Failures are remembered too, so a file that was missing or broken at its first Load is not
    // looked at again by this cache, even if it has been repaired since.
    if (const auto it = byPath_.find(key); it != byPath_.end()) {
        if (error) *error = sprites_[it->second].error;
        return it->second;
    }
    Sprite s;
    s.relativePath = key;
    s.displayName = DisplayNameOf(key);
    std::string why;
    std::error_code ec;
    const std::filesystem::path path = dir_ / key;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "no such file";
    } else if (!ReadFile(path, s.text)) {
        why = "could not read the file";
    } else if (!ParseSvgInfo(s.text, s.info, why)) {
        // A failed parse may have filled in part of the info; resetting it makes Info() report the
        // default for a broken sprite.
        s.info = {};
    }
    if (!why.empty()) {
        s.error = s.displayName + ": could not rasterise: " + why;
        s.text.clear();
    }
    // Ids are indices and sprites_ never shrinks, so an id stays good for the cache's lifetime.
    // References into a sprite do not: adding a new one may move the vector's elements, so do not
    // hold the result of Error() or DisplayName() across a Load.
    const SpriteId id = static_cast<SpriteId>(sprites_.size());
    // Copied out before the move below empties s.
    if (error) *error = s.error;
    sprites_.push_back(std::move(s));
    byPath_.emplace(key, id);
    return id;
}

SpriteId SpriteCache::Find(const std::string& relativePath) const {
    const std::string key = std::filesystem::path(relativePath).lexically_normal().generic_string();
    const auto it = byPath_.find(key);
    return it == byPath_.end() ? kNoSprite : it->second;
}

bool SpriteCache::IsValid(SpriteId id) const {
    return id < sprites_.size() && sprites_[id].error.empty();
}

const std::string& SpriteCache::Error(SpriteId id) const {
    return id < sprites_.size() ? sprites_[id].error : kEmpty;
}

const std::string& SpriteCache::DisplayName(SpriteId id) const {
    return id < sprites_.size() ? sprites_[id].displayName : kEmpty;
}

SvgInfo SpriteCache::Info(SpriteId id) const {
    return id < sprites_.size() ? sprites_[id].info : SvgInfo{};
}

std::vector<std::string> SpriteCache::ListAll() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir_, ec)) return out;
    // The error_code forms keep an unreadable folder from throwing; the walk stops there and the
    // paths found so far are returned.
    for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && it->path().extension() == ".svg") {
            out.push_back(it->path().lexically_relative(dir_).generic_string());
        }
    }
    // Directory order is unspecified, so sorting gives the same list, and through ValidateAll the
    // same load order and ids, on each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> SpriteCache::Preload(const std::vector<std::string>& relativePaths) {
    std::vector<std::string> errors;
    for (const std::string& rel : relativePaths) {
        std::string error;
        const SpriteId id = Load(rel, &error);
        // Catches files that parse but do not rasterise. The surface is discarded at once, and
        // neither the disk cache nor textures_ is touched.
        if (error.empty()) Rasterise(id, 32, 32, &error);
        // Recording the failure in the sprite makes IsValid false, so later Texture calls return
        // nothing instead of trying to rasterise it again.
        if (!error.empty() && sprites_[id].error.empty()) sprites_[id].error = error;
        if (!error.empty()) errors.push_back(error);
    }
    return errors;
}

std::vector<std::string> SpriteCache::ValidateAll() {
    return Preload(ListAll());
}

int SpriteCache::BucketSize(float pixels) {
    const std::vector<int>& steps = Ladder();
    // Written as a negated comparison so that NaN also lands on the smallest step.
    if (!(pixels > static_cast<float>(steps.front()))) return steps.front();
    // Finds the first step not below the request: 20 stays 20, 20.5 becomes 25. Infinity and sizes
    // above the last step run off the end and get the last step.
    const auto it = std::lower_bound(steps.begin(), steps.end(), pixels, [](int step, float px) {
        return static_cast<float>(step) < px;
    });
    return it == steps.end() ? steps.back() : *it;
}

// Example: a 100 x 50 sprite asked for at 60 x 40 needs scale max(0.6, 0.8) = 0.8, so 80 on its
// long side. The ladder gives 96, and the raster is 96 x 48. A request beyond the ladder's top
// gets a raster smaller than asked.
void SpriteCache::RasterSize(const Sprite& s, float w, float h, int& rw, int& rh) const {
    // The floor avoids dividing by zero for a sprite with no natural size.
    const float nw = std::max(s.info.width, 1e-3f);
    const float nh = std::max(s.info.height, 1e-3f);
    const float natLong = std::max(nw, nh);
    // Cover both requested sides at the sprite's own aspect.
    float scale = std::max(std::isfinite(w) ? w / nw : 0.0f, std::isfinite(h) ? h / nh : 0.0f);
    const int bucket = BucketSize(scale * natLong);
    // The long side comes out as exactly the bucket, which Texture() relies on for its key. The
    // small subtraction stops float error from adding a pixel, and the minimum of 1 keeps very
    // thin sprites from vanishing.
    rw =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(bucket) * nw / natLong - 1e-3f)));
    rh =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(bucket) * nh / natLong - 1e-3f)));
}

SpriteCache::SurfacePtr SpriteCache::Rasterise(SpriteId id, int width, int height,
                                               std::string* error) {
    if (id >= sprites_.size()) {
        if (error) *error = "unknown sprite id";
        return nullptr;
    }
    const Sprite& s = sprites_[id];
    if (!s.error.empty()) {
        if (error) *error = s.error;
        return nullptr;
    }
    // SDL reads the text in place without copying it, so s.text must stay unchanged until the
    // stream is closed below.
    SDL_RWops* rw = SDL_RWFromConstMem(s.text.data(), static_cast<int>(s.text.size()));
    SDL_Surface* raw = ImageLibrary::LoadSizedSvg(rw, std::max(width, 1), std::max(height, 1));
    SDL_RWclose(rw);
    if (raw == nullptr) {
        if (error) *error = s.displayName + ": could not rasterise: " + SDL_GetError();
        return nullptr;
    }
    return SurfacePtr(raw);
}

SpriteCache::SurfacePtr SpriteCache::RasteriseCached(SpriteId id, int width, int height) {
    if (!IsValid(id)) return nullptr;
    return CachedRaster(sprites_[id], id, width, height);
}

std::string SpriteCache::RasteriserVersion() {
    return ImageLibrary::Version();
}

SpriteCache::SurfacePtr SpriteCache::CachedRaster(const Sprite& s, SpriteId id, int width,
                                                  int height) {
    if (disk_) {
        // The lookup goes by the file's contents and the size, not its path, so an edited sprite
        // does not pick up the raster of its old text.
        if (std::optional<RasterCache::Pixels> px = disk_->Find(s.text, width, height)) {
            SurfacePtr surface(
                SDL_CreateRGBSurfaceWithFormat(0, px->width, px->height, 32, px->format));
            if (surface && SDL_LockSurface(surface.get()) == 0) {
                const size_t row = static_cast<size_t>(px->width) * 4;
                CopyRows(static_cast<uint8_t*>(surface->pixels), surface->pitch, px->bytes.data(),
                         row, row, px->height);
                SDL_UnlockSurface(surface.get());
                return surface;
            }
        }
    }
    // Reached on a cache miss and also when a surface for the stored pixels could not be made or
    // locked, so trouble with the disk cache costs time but not the picture.
    SurfacePtr surface = Rasterise(id, width, height, nullptr);
    if (surface && disk_ && surface->format->BytesPerPixel == 4 &&
        SDL_LockSurface(surface.get()) == 0) {
        RasterCache::Pixels px{surface->w, surface->h, surface->format->format, {}};
        const size_t row = static_cast<size_t>(surface->w) * 4;
        px.bytes.resize(row * static_cast<size_t>(surface->h));
        // Stored without row padding, the layout that the read path above expects when it uses
        // width * 4 as the source pitch.
        CopyRows(px.bytes.data(), row, static_cast<const uint8_t*>(surface->pixels), surface->pitch,
                 row, surface->h);
        SDL_UnlockSurface(surface.get());
        disk_->Keep(s.text, width, height, px);
    }
    return surface;
}

void SpriteCache::AttachRenderer(SDL_Renderer* renderer) {
    // Textures belong to the renderer that made them, so they go before renderer_ changes. The old
    // renderer must still exist at this point.
    ClearTextures();
    renderer_ = renderer;
    SDL_RendererInfo info{};
    software_ = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                info.name != nullptr && std::string_view(info.name) == "software";
}

SDL_Texture* SpriteCache::MakeTexture(SDL_Surface* surface) const {
    if (!software_ || surface->format->BytesPerPixel != 4)
        return SDL_CreateTextureFromSurface(renderer_, surface);
    // The same pixels in a streaming texture, which the software renderer keeps readable.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, surface->format->format,
                                         SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    // Falling back to an ordinary texture still draws properly. Scaled() then finds that it is not
    // a streaming one and returns nothing for it.
    if (tex == nullptr || SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) {
        if (tex != nullptr) SDL_DestroyTexture(tex);
        return SDL_CreateTextureFromSurface(renderer_, surface);
    }
    if (SDL_LockSurface(surface) == 0) {
        CopyRows(static_cast<uint8_t*>(pixels), pitch, static_cast<const uint8_t*>(surface->pixels),
                 surface->pitch, static_cast<size_t>(surface->w) * 4, surface->h);
        SDL_UnlockSurface(surface);
    }
    SDL_UnlockTexture(tex);
    return tex;
}

SpriteCache::ScaledRef SpriteCache::Scaled(const TextureRef& ref, const SDL_Rect& src, int width,
                                           int height, bool asTexture, uint32_t inFormat) {
    if (!software_ || ref.texture == nullptr || width <= 0 || height <= 0) return {};
    const auto it = textures_.find(ref.key);
    // A ref kept after its entry was dropped, or dropped and made anew, no longer matches on key
    // and pointer and is refused.
    if (it == textures_.end() || it->second.texture != ref.texture) return {};
    Entry& e = it->second;
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(e.texture, &format, &access, nullptr, nullptr) != 0) return {};
    const Uint32 wanted = inFormat != 0 ? inFormat : format;
    // Source part, size and pixel format must all match, so one texture can hold several slices,
    // sizes and formats side by side.
    auto same = [&](const Stretch& s) {
        return s.width == width && s.height == height && s.pixels->format->format == wanted &&
               SDL_RectEquals(&s.src, &src);
    };
    auto found = std::find_if(e.stretches.begin(), e.stretches.end(), same);
    if (found == e.stretches.end()) {
        void* pixels = nullptr;
        int pitch = 0;
        if (access != SDL_TEXTUREACCESS_STREAMING || SDL_BYTESPERPIXEL(format) != 4 ||
            SDL_BYTESPERPIXEL(wanted) != 4 ||
            SDL_LockTexture(e.texture, nullptr, &pixels, &pitch) != 0) {
            return {};
        }
        // Wraps the locked texture memory without copying or owning it, so the texture may be
        // unlocked only after the copy or stretch has read from it.
        SurfacePtr from(
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, e.width, e.height, 32, pitch, format));
        SurfacePtr to(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
        bool ok = from && to && SDL_LockSurface(to.get()) == 0;
        if (ok && src.w == width && src.h == height) {
            // Unscaled (a slice): SDL copies the pixels as they are.
            const auto* first = static_cast<const uint8_t*>(pixels) +
                                static_cast<ptrdiff_t>(src.y) * pitch + src.x * 4;
            CopyRows(static_cast<uint8_t*>(to->pixels), to->pitch, first, pitch,
                     static_cast<size_t>(width) * 4, height);
        }
        if (to) SDL_UnlockSurface(to.get());
        if (ok && (src.w != width || src.h != height))
            ok = SDL_SoftStretchLinear(from.get(), &src, to.get(), nullptr) == 0;
        SDL_UnlockTexture(e.texture);
        if (ok && wanted != format) {
            // Converted as SDL converts what it stretched for a turn.
            to.reset(SDL_ConvertSurfaceFormat(to.get(), wanted, 0));
            ok = to != nullptr;
        }
        if (!ok) return {};
        // A later push may move the Stretch records, but the surfaces and textures they point to
        // stay put, so a ScaledRef handed out earlier survives it.
        e.stretches.push_back({src, width, height, std::move(to), nullptr, frame_});
        found = std::prev(e.stretches.end());
    }
    found->lastUsed = frame_;
    // Made on first demand, so callers that only read the pixels do not pay for it. If creation
    // fails the pixels are still returned, and the next call tries again.
    if (asTexture && found->texture == nullptr) {
        found->texture = SDL_CreateTextureFromSurface(renderer_, found->pixels.get());
        if (found->texture != nullptr) SDL_SetTextureBlendMode(found->texture, SDL_BLENDMODE_BLEND);
    }
    return {found->pixels.get(), found->texture};
}

// The stretched surfaces free themselves when the vector is cleared; the textures are raw pointers
// and need destroying by hand.
void SpriteCache::Destroy(Entry& e) {
    for (Stretch& s : e.stretches)
        if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
    e.stretches.clear();
    SDL_DestroyTexture(e.texture);
}

std::optional<SpriteCache::Entry> SpriteCache::KeptTexture(const Sprite& s, int width, int height) {
    if (!disk_) return std::nullopt;
    // The file's pixels go straight into the texture: no buffer or surface in between.
    Entry e{};
    Uint32 amask = 0;
    void* pixels = nullptr;
    int pitch = 0;
    // The callback runs once the raster's size and format are known: it creates and locks a
    // matching texture and hands back its memory and row pitch. Returning null declines the read.
    const bool found = disk_->FindInto(
        s.text, width, height, [&](int w, int h, uint32_t format, int& rowPitch) -> uint8_t* {
            e.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (e.texture == nullptr || SDL_LockTexture(e.texture, nullptr, &pixels, &pitch) != 0)
                return nullptr;
            rowPitch = pitch;
            e.width = w;
            e.height = h;
            amask = AlphaMask(format);
            return static_cast<uint8_t*>(pixels);
        });
    // Non-null means the lock succeeded, so it must be undone whether or not the read did. Opacity
    // is checked first, while the pixels can still be reached.
    if (pixels != nullptr) {
        if (found) {
            e.opaque =
                IsOpaque(static_cast<const uint8_t*>(pixels), e.width, e.height, pitch, amask);
        }
        SDL_UnlockTexture(e.texture);
    }
    // The callback may already have created a texture before the read failed; it is destroyed here
    // so that Texture() can start over with CachedRaster.
    if (!found) {
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    ++rasterised_;
    e.lastUsed = frame_;
    return e;
}

SpriteCache::TextureRef SpriteCache::Texture(SpriteId id, float pixelWidth, float pixelHeight) {
    if (renderer_ == nullptr || !IsValid(id)) return {};
    const Sprite& s = sprites_[id];
    int rw = 0, rh = 0;
    RasterSize(s, pixelWidth, pixelHeight, rw, rh);
    // The bucket alone names the size, since the short side follows from the sprite's aspect.
    // Requests of 70 and 76 pixels on the long side both give 77 and share one texture.
    const uint64_t key =
        (static_cast<uint64_t>(id) << 32) | static_cast<uint64_t>(std::max(rw, rh));
    if (const auto it = textures_.find(key); it != textures_.end()) {
        // This stamp is what keeps an entry alive. Scaled() refreshes only its own stretch, so a
        // texture in use has to be asked for here regularly.
        it->second.lastUsed = frame_;
        return {it->second.texture, it->second.width, it->second.height, it->second.opaque, key};
    }
    if (std::optional<Entry> kept = KeptTexture(s, rw, rh)) {
        const Entry& e = textures_.emplace(key, std::move(*kept)).first->second;
        return {e.texture, e.width, e.height, e.opaque, key};
    }
    SurfacePtr surface = CachedRaster(s, id, rw, rh);
    if (!surface) return {};
    SDL_Texture* tex = MakeTexture(surface.get());
    if (tex == nullptr) return {};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    ++rasterised_;
    const bool opaque = IsOpaque(surface.get());
    textures_.emplace(key, Entry{tex, surface->w, surface->h, opaque, frame_, {}});
    return {tex, surface->w, surface->h, opaque, key};
}

void SpriteCache::ClearTextures() {
    for (auto& [key, e] : textures_) {
        Destroy(e);
    }
    textures_.clear();
}

void SpriteCache::EndFrame(uint64_t frame) {
    // Draws after this call are stamped with this number until the next EndFrame.
    frame_ = frame;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Entry& e = it->second;
        // An entry last used in frame 100 survives frame 700 and is dropped at 701, along with its
        // stretches.
        if (frame >= kKeepFrames && e.lastUsed + kKeepFrames < frame) {
            Destroy(e);
            it = textures_.erase(it);
            continue;
        }
        // The predicate is applied exactly once to each element, so destroying the texture inside
        // it cannot happen twice. The pixels are freed with the erased element.
        std::erase_if(e.stretches, [&](Stretch& s) {
            if (s.lastUsed + kKeepStretchFrames >= frame) return false;
            if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
            return true;
        });
        ++it;
    }
}

}  // namespace qb
