#include "audio/AudioComponents.h"

#include "audio/AudioManager.h"
#include "platform/core/ComponentRegistry.h"

void RegisterAudioComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    registry.Register<AudioManager>("AudioManager");
}
