#include "platform/storage/DataFolder.h"

#include <SDL.h>

namespace qb {

std::filesystem::path DefaultDataFolder() {
    // Works without SDL_Init.
    char* path = SDL_GetPrefPath("Quellbrook", "Quellbrook");
    if (path == nullptr) return {};
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

}  // namespace qb
