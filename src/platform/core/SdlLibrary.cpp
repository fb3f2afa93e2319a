#include "platform/core/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace qb {

namespace {

#if defined(__APPLE__)
constexpr const char* kSdl = "libSDL2-2.0.0.dylib";
constexpr const char* kTtf = "libSDL2_ttf-2.0.0.dylib";
#elif defined(__ANDROID__)
constexpr const char* kSdl = "libSDL2.so";
constexpr const char* kTtf = "libSDL2_ttf.so";
#else
constexpr const char* kSdl = "libSDL2-2.0.so.0";
constexpr const char* kTtf = "libSDL2_ttf-2.0.so.0";
#endif

// Opened once, for the rest of the run; a library that will not open ends it. Bound
// lazily, as a linked library would be: the game calls a small part of what SDL and the
// X11, Wayland and sound libraries under it import, and binding all of it cost a window
// launch a few milliseconds.
void* Open(const char* file, std::once_flag& once, void*& handle) {
    std::call_once(once, [file, &handle] {
        handle = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr) {
            std::fprintf(stderr, "quellbrook: cannot open %s: %s\n", file, dlerror());
            std::exit(1);
        }
    });
    return handle;
}

}  // namespace

void* SdlSymbol(const char* name) {
    static std::once_flag sdlOnce, ttfOnce;
    static void* sdl = nullptr;
    static void* ttf = nullptr;
    const bool isTtf = std::strncmp(name, "TTF_", 4) == 0;
    void* library = isTtf ? Open(kTtf, ttfOnce, ttf) : Open(kSdl, sdlOnce, sdl);
    void* function = dlsym(library, name);
    if (function == nullptr) {
        std::fprintf(stderr, "quellbrook: %s has no function %s\n", isTtf ? kTtf : kSdl, name);
        std::exit(1);
    }
    return function;
}

}  // namespace qb
