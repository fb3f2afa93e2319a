/*
 * Calls two SDL_image functions through pointers found at run time. LoadSizedSvg and SavePng both
 * go through Library(), which opens the shared library on the first call and hands back the same
 * table from then on. When a pointer is missing they return their failure value, with the stored
 * reason as SDL's error. Version reads the headers' macros and needs no library.
 */
#include "platform/render/ImageLibrary.h"

#include "platform/core/SdlLibrary.h"
#include <SDL_image.h>

#include <mutex>

namespace qb::ImageLibrary {

namespace {

#if defined(_WIN32)
constexpr const char* kLibrary = "SDL2_image.dll";
#elif defined(__APPLE__)
constexpr const char* kLibrary = "libSDL2_image-2.0.0.dylib";
#elif defined(__ANDROID__)
constexpr const char* kLibrary = "libSDL2_image.so";
#else
constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";
#endif

struct Functions {
    // The addresses appear only inside decltype, which is not evaluated, so they give the pointer
    // types without making the program link to SDL_image.
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
    std::string error;  // why they are missing
};

// Opened once, for the rest of the run.
const Functions& Library() {
    static Functions functions;
    static std::once_flag opened;
    // A failure is kept like a success: later calls do not try to open the library again.
    std::call_once(opened, [] {
        void* library = SDL_LoadObject(kLibrary);
        if (library == nullptr) {
            functions.error = SDL_GetError();
            return;
        }
        functions.loadSizedSvg = reinterpret_cast<decltype(&IMG_LoadSizedSVG_RW)>(
            SDL_LoadFunction(library, "IMG_LoadSizedSVG_RW"));
        functions.savePng =
            reinterpret_cast<decltype(&IMG_SavePNG)>(SDL_LoadFunction(library, "IMG_SavePNG"));
        if (!functions.loadSizedSvg || !functions.savePng)
            functions.error = std::string(kLibrary) + " lacks IMG_LoadSizedSVG_RW or IMG_SavePNG";
    });
    return functions;
}

}  // namespace

SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height) {
    const Functions& f = Library();
    if (!f.loadSizedSvg) {
        // Set anew on each call, since other SDL calls may have replaced the message; "%s" keeps a
        // percent sign in it literal.
        SDL_SetError("%s", f.error.c_str());
        return nullptr;
    }
    return f.loadSizedSvg(source, width, height);
}

int SavePng(SDL_Surface* surface, const char* file) {
    const Functions& f = Library();
    if (!f.savePng) {
        SDL_SetError("%s", f.error.c_str());
        return -1;
    }
    return f.savePng(surface, file);
}

std::string Version() {
    return "SDL_image " + std::to_string(SDL_IMAGE_MAJOR_VERSION) + "." +
           std::to_string(SDL_IMAGE_MINOR_VERSION) + "." + std::to_string(SDL_IMAGE_PATCHLEVEL);
}

}  // namespace qb::ImageLibrary
