#include "platform/render/VideoStart.h"

#include <cstdlib>

#include "platform/core/SdlLibrary.h"

namespace qb {

int StartVideo() {
    // An empty table just while the video starts; the variable is put back at once, so that
    // programs the game starts later (a browser for a link) see the environment unchanged.
    // Nothing else runs yet that could read the environment meanwhile.
    const bool named = std::getenv("XCOMPOSEFILE") != nullptr;
    if (!named) setenv("XCOMPOSEFILE", "/dev/null", 1);
    const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!named) unsetenv("XCOMPOSEFILE");
    return result;
}

}  // namespace qb
