// Any text as a level file: it parses and builds as a layout, and a layout that passes
// every check is woken and stepped, so whatever it holds reaches the physics engine.
#include "FuzzSetup.h"
#include "level/LevelLayouts.h"
#include "platform/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::GameWorld& world = fuzz::World();
    try {
        const qb::Json doc = qb::ParseJson(fuzz::Text(data, size), "fuzz.json");
        qb::GameObject* layout = LevelLayouts::Build(doc, "fuzz.json", &world.templates, nullptr);
        world.rt.RunFrames(3);
        world.rt.DestroyImmediate(layout);
    } catch (const qb::JsonError&) {
    }
    return 0;
}
