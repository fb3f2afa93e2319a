// What every fuzz target shares: one runtime with the game's components and templates
// registered, kept for the whole run, and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/AudioComponents.h"
#include "characters/CharactersComponents.h"
#include "content/LevelSetup.h"
#include "daily/DailyComponents.h"
#include "drawing/DrawingComponents.h"
#include "menus/MenusComponents.h"
#include "platform/app/EngineComponents.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectLoader.h"
#include "platform/core/Runtime.h"
#include "progress/ProgressComponents.h"
#include "share/ShareComponents.h"

namespace fuzz {

struct GameWorld {
    GameWorld() {
        qb::RegisterEngineComponents();
        RegisterAudioComponents();
        RegisterProgressComponents();
        RegisterMenusComponents();
        content::RegisterLevelPlayComponents();
        RegisterDrawingComponents();
        RegisterShareComponents();
        RegisterDailyComponents();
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
