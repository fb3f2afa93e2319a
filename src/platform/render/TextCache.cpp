#include "platform/render/TextCache.h"

#include "platform/core/SdlLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace qb {

TextCache::TextCache(std::string regularFont, std::string boldFont)
    : regularPath_(std::move(regularFont)), boldPath_(std::move(boldFont)) {}

TextCache::~TextCache() {
    Clear();
    for (auto& [key, font] : fonts_) {
        TTF_CloseFont(font);
    }
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::Open(std::string* error) {
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("could not start SDL2_ttf: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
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
        SDL_SetError("could not read the file");
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = source != nullptr ? TTF_OpenFontRW(source, 1, size) : nullptr;
    if (font != nullptr) fonts_.emplace(key, font);
    return font;
}

void TextCache::AttachRenderer(SDL_Renderer* renderer) {
    Clear();
    renderer_ = renderer;
}

TextCache::Entry* TextCache::Render(const Key& key, bool needTexture) {
    auto it = entries_.find(key);
    if (it != entries_.end() && (it->second.texture != nullptr || !needTexture)) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const auto& [text, size, bold, wrap, align, outline] = key;
    TTF_Font* font = Font(size, bold);
    if (font == nullptr) return nullptr;
    // The font is shared by every text of its size, so the outline is set only for this one.
    TTF_SetFontOutline(font, outline);
    SDL_Surface* surface = nullptr;
    const SDL_Color white{255, 255, 255, 255};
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
    SDL_FreeSurface(surface);
    if (it != entries_.end()) {
        it->second = e;
        return &it->second;
    }
    return &entries_.emplace(key, e).first->second;
}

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

void TextCache::EndFrame(uint64_t frame) {
    frame_ = frame;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + kKeepFrames < frame) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qb
