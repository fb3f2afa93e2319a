/*
 * Puts two implementations behind the one interface, SDL's clipboard and a plain string in memory,
 * and hands them out through factory functions as owning pointers to the base class.
 */
#include "platform/app/Clipboard.h"

#include "platform/core/SdlLibrary.h"

#include "platform/core/Runtime.h"

namespace qb {

namespace {

class DesktopClipboard final : public Clipboard {
  public:
    std::string GetText() const override {
        if (!SDL_HasClipboardText()) return {};
        // SDL allocates this text for the caller, so it is copied out before being freed; null
        // becomes "", since a std::string may not be built from a null pointer.
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    bool SetText(const std::string& text) override {
        return SDL_SetClipboardText(text.c_str()) == 0;
    }
};

class MemoryClipboard final : public Clipboard {
  public:
    explicit MemoryClipboard(std::string text) : text_(std::move(text)) {}
    std::string GetText() const override { return text_; }
    bool SetText(const std::string& text) override {
        text_ = text;
        return true;
    }

  private:
    std::string text_;
};

}  // namespace

Clipboard* Clipboard::Of(const Runtime& rt) {
    return rt.GetSystem<Clipboard>();
}

std::unique_ptr<Clipboard> Clipboard::Desktop() {
    return std::make_unique<DesktopClipboard>();
}

std::unique_ptr<Clipboard> Clipboard::InMemory(std::string text) {
    return std::make_unique<MemoryClipboard>(std::move(text));
}

}  // namespace qb
