#include "platform/app/DisplayLoss.h"

#include "platform/core/SdlLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qb::DisplayLoss {

namespace {

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

// Xlib's types, spelled out so the engine needs neither its headers nor a link to it: SDL
// has already loaded the library, and opening it again gives the same instance.
using XIOErrorHandler = int (*)(void* display);
using XSetIOErrorHandlerFn = XIOErrorHandler (*)(XIOErrorHandler);

int OnDisplayLost(void*) {
    std::fprintf(stderr, "quellbrook: the display connection was lost\n");
    if (auto& handler = Handler()) handler();
    std::fflush(nullptr);
    // Xlib may not be called again and must not get control back.
    std::_Exit(1);
}

void InstallOnce() {
    static bool installed = false;
    if (installed) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    void* library = SDL_LoadObject("libX11.so.6");
    if (library == nullptr) return;
    auto setHandler =
        reinterpret_cast<XSetIOErrorHandlerFn>(SDL_LoadFunction(library, "XSetIOErrorHandler"));
    if (setHandler == nullptr) return;
    setHandler(&OnDisplayLost);
    installed = true;
}

}  // namespace

void SetHandler(std::function<void()> handler) {
    Handler() = std::move(handler);
    if (Handler()) InstallOnce();
}

}  // namespace qb::DisplayLoss
