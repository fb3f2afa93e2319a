// Fonts and rendered text for the renderer: SDL2_ttf fonts per size and weight, and one
// white texture per (string, size, weight, wrap), tinted when drawn and dropped once it
// has gone unused for a while. The texts of the first frame can be kept on disk between
// runs (rendering them was a tenth of a launch's way to its first screen).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace qb {

class RasterCache;

enum class TextAlignH { Left, Center, Right };

class TextCache {
  public:
    static constexpr const char* kRegularFont =
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
    static constexpr const char* kBoldFont =
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    /// Texts unused for this many frames are dropped.
    static constexpr uint64_t kKeepFrames = 120;
    static constexpr int kMaxSize = 512;

    struct TextureRef {
        SDL_Texture* texture = nullptr;  // white glyphs; valid until the next EndFrame
        int width = 0;
        int height = 0;
    };

    TextCache(std::string regularFont = kRegularFont, std::string boldFont = kBoldFont);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Starts SDL2_ttf and opens both fonts once, so a missing font stops the game at
    /// start-up instead of leaving blank labels; false with "path: could not open font:
    /// ..." in `error`.
    bool Open(std::string* error);

    void AttachRenderer(SDL_Renderer* renderer);
    /// Texts drawn in the first frame are read from and kept in this cache (the fonts'
    /// files and SDL2_ttf's version are part of each entry's name, so another font or
    /// library never reads a stale picture); later frames render as before, so a changing
    /// label never writes to the disk.
    void UseDiskCache(std::unique_ptr<RasterCache> cache);
    /// SDL2_ttf's version and the fonts' files (paths, sizes, change times), for the cache.
    std::string RendererVersion() const;
    /// A rendered text (sizes in pixels, clamped to 1..kMaxSize). Lines break at '\n'
    /// and, with a wrap width above 0, between words; `align` places wrapped lines. With
    /// an outline above 0 pixels the glyphs are that much fatter all round: the outline
    /// layer drawn under the plain text, `outline` pixels right and down of its corner.
    /// Empty text or a failed render gives a null texture of size 0.
    TextureRef Get(std::string_view text, int size, bool bold, int wrapWidth, TextAlignH align,
                   int outline = 0);
    /// Size in pixels of the plain text's texture, without needing a renderer.
    Vec2 Measure(std::string_view text, int size, bool bold, int wrapWidth);

    void Clear();
    /// Once per frame: drops texts unused for kKeepFrames frames.
    void EndFrame(uint64_t frame);
    size_t size() const { return entries_.size(); }
    uint64_t renderCount() const { return rendered_; }

  private:
    using Key =
        std::tuple<std::string, int, bool, int, int, int>;  // text size bold wrap align outline
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int size, bool bold);
    Entry* Render(const Key& key, bool needTexture);
    bool FromDisk(const std::string& source, Entry& e);
    static std::string DiskSource(const Key& key);

    std::string regularPath_;
    std::string boldPath_;
    // Each font file, read once: every size opens from memory, not from the file again.
    std::string regularBytes_;
    std::string boldBytes_;
    bool ttfStarted_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RasterCache> disk_;
    uint64_t frame_ = 0;
    uint64_t rendered_ = 0;
};

}  // namespace qb
