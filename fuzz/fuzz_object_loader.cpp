// Any text as a scene file: an array of object trees built with every registered
// component and template, then woken and run for a few frames.
#include "FuzzSetup.h"
#include "platform/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::GameWorld& world = fuzz::World();
    try {
        const qb::Json doc = qb::ParseJson(fuzz::Text(data, size), "fuzz.json");
        const qb::JsonContext ctx("fuzz.json");
        qb::ObjectLoader loader(qb::ComponentRegistry::Global(), &world.templates);
        std::vector<qb::Ref<qb::GameObject>> built;
        if (doc.is_array()) {
            for (qb::GameObject* go : loader.BuildAll(doc, ctx))
                built.emplace_back(go);
        } else {
            built.emplace_back(loader.Build(doc, ctx));
        }
        world.rt.RunFrames(3);
        for (auto& ref : built)
            if (ref) world.rt.DestroyImmediate(ref.get());
    } catch (const qb::JsonError&) {
    }
    return 0;
}
