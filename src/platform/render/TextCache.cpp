/*
 * Turns text into SDL textures and keeps them for reuse under a key of text, size, weight, wrap,
 * alignment and outline. Get goes through Render, which looks in memory, then during frame 0 in an
 * optional disk cache, and draws with SDL2_ttf only when both miss. Measure takes the same path
 * for text of several lines but asks the font directly for a single line. Open starts SDL2_ttf,
 * without which Font returns null. EndFrame advances the frame number that entries are stamped
 * with and drops those left unused too long.
 */
#include "platform/render/TextCache.h"

#include "platform/core/SdlLibrary.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/RasterCache.h"

namespace qb {

namespace {

// Rendered text has no size of its own to look it up by: entries are named by this bound.
constexpr int kDiskBound = 16384;

}  // namespace

TextCache::TextCache(std::string regularFont, std::string boldFont)
    : regularPath_(std::move(regularFont)), boldPath_(std::move(boldFont)) {}

// Fonts are closed before TTF_Quit, and they read from the byte strings held as members, which
// outlive this body.
TextCache::~TextCache() {
    Clear();
    disk_.reset();
    for (auto& [key, font] : fonts_) {
        TTF_CloseFont(font);
    }
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::Open(std::string* error) {
    // A repeated call does not start the library again, so one TTF_Quit in the destructor balances
    // it.
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("could not start SDL2_ttf: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    // Opening one size of each weight makes an unreadable font file show up here instead of at the
    // first text drawn.
    for (const bool bold : {false, true}) {
        if (Font(24, bold) == nullptr) {
            if (error) {
                *error =
                    (bold ? boldPath_ : regularPath_) + ": could not open font: " + TTF_GetError();
            }
            return false;
        }
    }
    return true;
}

// Fonts are kept per size and weight, while the file's bytes are read once per weight and shared
// by all its sizes. SDL_RWFromConstMem does not copy them, so these strings must not change while
// a font made from them is open.
TTF_Font* TextCache::Font(int size, bool bold) {
    if (!ttfStarted_) return nullptr;
    const auto key = std::pair{size, bold};
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string& bytes = bold ? boldBytes_ : regularBytes_;
    if (bytes.empty()) {
        std::ifstream in(bold ? boldPath_ : regularPath_, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes.empty()) {
        // TTF_GetError reads SDL's error text, so this is the reason that Open reports.
        SDL_SetError("could not read the file");
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the source over to SDL2_ttf, which closes it even when opening fails. A failed
    // font is not stored, so the next call tries again.
    TTF_Font* font = source != nullptr ? TTF_OpenFontRW(source, 1, size) : nullptr;
    if (font != nullptr) fonts_.emplace(key, font);
    return font;
}

void TextCache::AttachRenderer(SDL_Renderer* renderer) {
    // Textures belong to the renderer that made them, so they have to go while the old one still
    // exists.
    Clear();
    renderer_ = renderer;
}

void TextCache::UseDiskCache(std::unique_ptr<RasterCache> cache) {
    disk_ = std::move(cache);
}

// The string changes with the library version and with the size or modification time of either
// font file. A missing file counts as zeros.
std::string TextCache::RendererVersion() const {
    const SDL_version* v = TTF_Linked_Version();
    std::string out = "SDL2_ttf " + std::to_string(v->major) + "." + std::to_string(v->minor) +
                      "." + std::to_string(v->patch);
    for (const std::string& path : {regularPath_, boldPath_}) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        const auto time = std::filesystem::last_write_time(path, ec);
        out += "; " + path + " " + std::to_string(ec ? 0 : size) + " " +
               std::to_string(ec ? 0 : static_cast<long long>(time.time_since_epoch().count()));
    }
    return out;
}

// The text comes last, after a newline, so nothing in it can be taken for one of the settings.
// "Hi" at size 24, regular, with the rest 0, starts with "text 24 regular wrap 0 align 0 outline
// 0".
std::string TextCache::DiskSource(const Key& key) {
    const auto& [text, size, bold, wrap, align, outline] = key;
    return "text " + std::to_string(size) + (bold ? " bold" : " regular") + " wrap " +
           std::to_string(wrap) + " align " + std::to_string(align) + " outline " +
           std::to_string(outline) + "\n" + text;
}

bool TextCache::FromDisk(const std::string& source, Entry& e) {
    void* pixels = nullptr;
    // The callback creates a texture of the stored size and returns its locked memory, so the
    // pixels can go straight into it without a buffer between.
    const bool found = disk_->FindInto(
        source, kDiskBound, kDiskBound, [&](int w, int h, uint32_t format, int& pitch) -> uint8_t* {
            e.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (e.texture == nullptr || SDL_LockTexture(e.texture, nullptr, &pixels, &pitch) != 0)
                return nullptr;
            e.width = w;
            e.height = h;
            return static_cast<uint8_t*>(pixels);
        });
    // pixels is set only by a successful lock, so this unlocks exactly when needed. A texture left
    // over from a failed lookup is destroyed, and the caller then draws the text afresh.
    if (pixels != nullptr) SDL_UnlockTexture(e.texture);
    if (!found && e.texture != nullptr) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    return found;
}

TextCache::Entry* TextCache::Render(const Key& key, bool needTexture) {
    auto it = entries_.find(key);
    // An entry made by Measure has a size but no texture. It serves further measuring; when a
    // texture is wanted, the code below fills in the same entry, and as it held no texture,
    // overwriting it loses none.
    if (it != entries_.end() && (it->second.texture != nullptr || !needTexture)) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const auto& [text, size, bold, wrap, align, outline] = key;
    // Only the first frame's texts go through the disk: later ones may change every frame.
    const bool useDisk = disk_ && needTexture && renderer_ != nullptr && frame_ == 0;
    const std::string source = useDisk ? DiskSource(key) : std::string();
    Entry kept;
    kept.lastUsed = frame_;
    if (useDisk && FromDisk(source, kept)) {
        SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(kept.texture, SDL_ScaleModeLinear);
        if (it != entries_.end()) {
            it->second = kept;
            return &it->second;
        }
        return &entries_.emplace(key, kept).first->second;
    }
    TTF_Font* font = Font(size, bold);
    if (font == nullptr) return nullptr;
    // The font is shared by every text of its size, so the outline is set only for this one.
    TTF_SetFontOutline(font, outline);
    SDL_Surface* surface = nullptr;
    // Colour is not part of the key: the text is drawn white, so one texture can be tinted to any
    // colour when it is drawn.
    const SDL_Color white{255, 255, 255, 255};
    // The plain call does not break lines, so text with a newline takes the wrapped one too; a
    // wrap width of 0 there breaks at newlines only.
    if (wrap > 0 || text.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(
            font, align == static_cast<int>(TextAlignH::Left)    ? TTF_WRAPPED_ALIGN_LEFT
                  : align == static_cast<int>(TextAlignH::Right) ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                 static_cast<Uint32>(std::max(wrap, 0)));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    // Reset before the failure check, since an outline left on the shared font would also enlarge
    // what Measure gets from TTF_SizeUTF8.
    TTF_SetFontOutline(font, 0);
    if (surface == nullptr) return nullptr;
    Entry e;
    e.width = surface->w;
    e.height = surface->h;
    e.lastUsed = frame_;
    if (needTexture && renderer_ != nullptr) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (e.texture != nullptr) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
        ++rendered_;
    }
    // Rows are copied one at a time because the surface's pitch may be larger than width times 4,
    // while the stored pixels are tightly packed.
    if (useDisk && surface->format->BytesPerPixel == 4 && SDL_LockSurface(surface) == 0) {
        RasterCache::Pixels px{surface->w, surface->h, surface->format->format, {}};
        const size_t row = static_cast<size_t>(surface->w) * 4;
        px.bytes.resize(row * static_cast<size_t>(surface->h));
        for (size_t y = 0; y < static_cast<size_t>(surface->h); ++y)
            std::memcpy(px.bytes.data() + y * row,
                        static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch, row);
        SDL_UnlockSurface(surface);
        disk_->Keep(source, kDiskBound, kDiskBound, px);
    }
    SDL_FreeSurface(surface);
    if (it != entries_.end()) {
        it->second = e;
        return &it->second;
    }
    return &entries_.emplace(key, e).first->second;
}

// Arguments are normalised before the lookup so that equal pictures share an entry: a negative
// wrap width becomes 0, and single lines ignore alignment. The cache keeps ownership of the
// texture, which lasts until Clear or EndFrame drops its entry.
TextCache::TextureRef TextCache::Get(std::string_view text, int size, bool bold, int wrapWidth,
                                     TextAlignH align, int outline) {
    if (text.empty()) return {};
    size = std::clamp(size, 1, kMaxSize);
    // Alignment only changes the picture of text that breaks into lines.
    const bool multiLine = wrapWidth > 0 || text.find('\n') != std::string_view::npos;
    const Key key{std::string(text),
                  size,
                  bold,
                  std::max(wrapWidth, 0),
                  multiLine ? static_cast<int>(align) : 0,
                  std::clamp(outline, 0, size)};
    Entry* e = Render(key, true);
    if (e == nullptr || e->texture == nullptr) return {};
    return {e->texture, e->width, e->height};
}

Vec2 TextCache::Measure(std::string_view text, int size, bool bold, int wrapWidth) {
    if (text.empty()) return {};
    size = std::clamp(size, 1, kMaxSize);
    const bool multiLine = wrapWidth > 0 || text.find('\n') != std::string_view::npos;
    if (!multiLine) {
        TTF_Font* font = Font(size, bold);
        int w = 0, h = 0;
        if (font == nullptr || TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) {
            return {};
        }
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Lines have to be laid out to know their size, so the text is rendered once and kept without
    // a texture. A later Get with alignment value 0 and no outline finds the same key.
    const Key key{std::string(text), size, bold, std::max(wrapWidth, 0), 0, 0};
    const Entry* e = Render(key, false);
    return e ? Vec2{static_cast<float>(e->width), static_cast<float>(e->height)} : Vec2{};
}

void TextCache::Clear() {
    for (auto& [key, e] : entries_) {
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
    }
    entries_.clear();
}

// An entry last used in frame 10 survives until frame exceeds 10 + kKeepFrames. Passing a number
// other than 0 also stops Render from using the disk cache.
void TextCache::EndFrame(uint64_t frame) {
    frame_ = frame;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + kKeepFrames < frame) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry, so the iterator is advanced by hand only when nothing
            // is removed.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qb
