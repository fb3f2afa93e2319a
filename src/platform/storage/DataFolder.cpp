#include "platform/storage/DataFolder.h"

#include "platform/core/SdlLibrary.h"

#include <cstdlib>

namespace qb {

std::filesystem::path DefaultDataFolder() {
    // Works without SDL_Init.
    char* path = SDL_GetPrefPath("Quellbrook", "Quellbrook");
    if (path == nullptr) return {};
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

std::filesystem::path CacheFolder() {
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (const char* cache = std::getenv("XDG_CACHE_HOME");
        cache && std::filesystem::path(cache).is_absolute())
        return std::filesystem::path(cache) / "quellbrook";
    if (const char* home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".cache" / "quellbrook";
    return {};
}

}  // namespace qb
