// Any pasted text as a share code: it decodes or is refused, and a level that decodes is
// built and checked as an imported one would be, so whatever a code holds reaches the
// loader's checks.
#include "FuzzSetup.h"
#include "level/LevelLayouts.h"
#include "share/ShareCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::GameWorld& world = fuzz::World();
    std::string error;
    if (const auto level = ShareCode::Decode(fuzz::Text(data, size), error)) {
        LevelLayouts::Check(*level, "share code", &world.templates);
    }
    return 0;
}
