// What every fuzz target shares: one runtime with the game's components and templates
// registered, kept for the whole run, and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "characters/CharactersComponents.h"
#include "content/GameSetup.h"
#include "drawing/DrawingComponents.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"

namespace fuzz {

struct GameWorld {
    GameWorld() {
        content::RegisterGameComponents();
        ConfigureCharacterPhysics();
        ConfigureDrawingPhysics();
        templates.LoadFolder((qb::AssetsDir() / "templates").string(),
                             qb::ComponentRegistry::Global());
    }
    qb::Runtime rt{1};
    qb::TemplateLibrary templates;
};

/// The runtime, created on the first input and kept: building it costs far more than one
/// input does.
inline GameWorld& World() {
    static GameWorld world;
    return world;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
