// Loads the game's SVG sprites (paths relative to assets/sprites), checks them, and keeps
// their rasterised textures per pixel size, so each sprite is drawn crisp at the size it
// is shown without being rasterised again every frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_rect.h>

#include "platform/render/RasterCache.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SvgInfo.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace qb {

class SpriteCache {
  public:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const;
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    struct TextureRef {
        SDL_Texture* texture = nullptr;  // owned by the cache; valid until the next Clear
        int width = 0;
        int height = 0;
        bool opaque = false;  // every pixel fully opaque: may be copied without blending
        uint64_t key = 0;     // the cache's own name for the texture
    };

    /// A texture's pixels stretched to another size, as SDL's software renderer stretches
    /// them when it draws the texture scaled.
    struct ScaledRef {
        SDL_Surface* pixels = nullptr;   // owned by the cache; in the texture's format
        SDL_Texture* texture = nullptr;  // those pixels as a texture, when asked for
    };

    /// Textures unused for this many frames are dropped.
    static constexpr uint64_t kKeepFrames = 600;
    /// Rasters never exceed this many pixels on their long side.
    static constexpr int kMaxRasterSide = 4096;

    explicit SpriteCache(std::filesystem::path spritesDir = DefaultSpritesDir());
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// assets/sprites of the source tree this program was built from.
    static std::filesystem::path DefaultSpritesDir();
    const std::filesystem::path& directory() const { return dir_; }

    /// Finds or loads a sprite by its path relative to the sprites folder; the file is read
    /// and checked once. A missing or broken file still gets an id, which draws nothing;
    /// its error ("assets/sprites/x.svg: could not rasterise: ...") goes to `error`.
    SpriteId Load(const std::string& relativePath, std::string* error = nullptr);
    /// The id of a sprite loaded before, or kNoSprite.
    SpriteId Find(const std::string& relativePath) const;
    bool IsValid(SpriteId id) const;
    /// Empty when the sprite is fine.
    const std::string& Error(SpriteId id) const;
    /// The name used in messages, e.g. "assets/sprites/dog/head.svg".
    const std::string& DisplayName(SpriteId id) const;
    /// Natural size from the file's width, height or viewBox; {0, 0} for a broken sprite.
    SvgInfo Info(SpriteId id) const;
    size_t spriteCount() const { return sprites_.size(); }

    /// Every .svg below the sprites folder, relative to it, sorted.
    std::vector<std::string> ListAll() const;
    /// Loads each sprite and rasterises it once at a small size; returns every error,
    /// so the game can refuse to start with a half-built set of pictures.
    std::vector<std::string> Preload(const std::vector<std::string>& relativePaths);
    /// Preload(ListAll()).
    std::vector<std::string> ValidateAll();

    /// Rasterises a sprite into a new surface at least w x h pixels in its own aspect
    /// (uncached); null with the error set when it cannot.
    SurfacePtr Rasterise(SpriteId id, int width, int height, std::string* error = nullptr);
    /// The same through the disk cache when there is one: read from it, or kept in it.
    SurfacePtr RasteriseCached(SpriteId id, int width, int height);

    /// The long side of the raster used for a sprite needing `pixels` on its long side:
    /// the next step of a ladder (16 pixels times powers of 1.25 up to 256, then every 64
    /// pixels), so a sprite that grows or shrinks a little keeps its texture.
    static int BucketSize(float pixels);

    // --- used by the renderer --------------------------------------------------------
    /// Rasters are kept in (and read back from) this disk cache from now on; null: none.
    void UseDiskCache(std::unique_ptr<RasterCache> cache) { disk_ = std::move(cache); }
    /// The rasteriser's name and version, for the disk cache.
    static std::string RasteriserVersion();
    /// Textures are made with this renderer from now on; textures of the previous one are
    /// dropped. Null detaches.
    void AttachRenderer(SDL_Renderer* renderer);
    /// A texture covering at least w x h pixels (in the sprite's aspect, so a stretched
    /// draw scales only down); null texture for a broken sprite or without a renderer.
    TextureRef Texture(SpriteId id, float pixelWidth, float pixelHeight);
    /// Software renderer only: the part `src` of a texture from Texture() stretched to
    /// w x h pixels (bilinearly, as SDL does it), kept with the texture while it is used,
    /// with a texture of it too when `asTexture`, in `format` (a 32-bit one) when given.
    /// Nothing for another renderer or a texture whose pixels cannot be read.
    ScaledRef Scaled(const TextureRef& ref, const SDL_Rect& src, int width, int height,
                     bool asTexture, uint32_t format = 0);
    /// Drops every texture (the window changed size, so everything is re-rasterised).
    void ClearTextures();
    /// Once per frame: drops textures unused for kKeepFrames frames.
    void EndFrame(uint64_t frame);
    size_t textureCount() const { return textures_.size(); }
    /// How many rasters were made for textures so far.
    uint64_t rasteriseCount() const { return rasterised_; }

  private:
    struct Sprite {
        std::string relativePath;
        std::string displayName;
        std::string text;  // file contents, kept to rasterise other sizes
        SvgInfo info;
        std::string error;
    };
    struct Stretch {
        SDL_Rect src{};
        int width = 0;
        int height = 0;
        SurfacePtr pixels;
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;
        uint64_t lastUsed = 0;
        std::vector<Stretch> stretches;  // software renderer: its pixels at other sizes
    };
    /// Stretched pixels unused for this many frames are dropped.
    static constexpr uint64_t kKeepStretchFrames = 120;

    std::string DisplayNameOf(const std::string& relativePath) const;
    /// A raster from the disk cache or, failing that, a new one (kept in the cache).
    SurfacePtr CachedRaster(const Sprite& s, SpriteId id, int width, int height);
    // A texture read straight from the disk cache, when it holds the raster.
    std::optional<Entry> KeptTexture(const Sprite& s, int width, int height);
    void RasterSize(const Sprite& s, float w, float h, int& rw, int& rh) const;
    /// A texture holding the surface's pixels: lockable on the software renderer, so they
    /// can be read back to stretch them.
    SDL_Texture* MakeTexture(SDL_Surface* surface) const;
    static void Destroy(Entry& e);

    std::filesystem::path dir_;
    std::vector<Sprite> sprites_;
    std::unordered_map<std::string, SpriteId> byPath_;
    std::unordered_map<uint64_t, Entry> textures_;  // key: sprite id << 32 | bucket
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;  // SDL's software renderer: its textures' pixels can be read
    std::unique_ptr<RasterCache> disk_;
    uint64_t frame_ = 0;
    uint64_t rasterised_ = 0;
};

}  // namespace qb
