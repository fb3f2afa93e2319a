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
struct XErrorEvent {
    int type;
    void* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};
using XErrorHandler = int (*)(void* display, XErrorEvent* event);
using XSetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);

[[noreturn]] void EndRun() {
    if (auto& handler = Handler()) handler();
    std::fflush(nullptr);
    // Xlib may not be called again and must not get control back.
    std::_Exit(1);
}

int OnDisplayLost(void*) {
    std::fprintf(stderr, "quellbrook: the display connection was lost\n");
    EndRun();
}

// A request the server refused and nobody expected (the window destroyed by another
// client, say). Xlib's default ends the process; so does this, after the report. SDL sets
// handlers of its own around the requests it expects to fail and puts this one back after.
int OnRequestRefused(void*, XErrorEvent* event) {
    std::fprintf(stderr,
                 "quellbrook: the X server refused a request (error %d, request %d.%d, "
                 "resource 0x%lx)\n",
                 event->error_code, event->request_code, event->minor_code, event->resourceid);
    EndRun();
}

void InstallOnce() {
    static bool installed = false;
    if (installed) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    void* library = SDL_LoadObject("libX11.so.6");
    if (library == nullptr) return;
    auto setIOHandler =
        reinterpret_cast<XSetIOErrorHandlerFn>(SDL_LoadFunction(library, "XSetIOErrorHandler"));
    auto setHandler =
        reinterpret_cast<XSetErrorHandlerFn>(SDL_LoadFunction(library, "XSetErrorHandler"));
    if (setIOHandler == nullptr || setHandler == nullptr) return;
    setIOHandler(&OnDisplayLost);
    setHandler(&OnRequestRefused);
    installed = true;
}

}  // namespace

void SetHandler(std::function<void()> handler) {
    Handler() = std::move(handler);
    if (Handler()) InstallOnce();
}

}  // namespace qb::DisplayLoss
