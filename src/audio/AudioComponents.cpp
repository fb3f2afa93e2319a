/*
 * Makes the two audio components known to the global registry under their names, and ties eight
 * field names to UISetting members so that its buttons, icons and gameplay object can be filled in
 * from data.
 */
#include "audio/AudioComponents.h"

#include "audio/AudioManager.h"
#include "audio/UISetting.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"

void RegisterAudioComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    registry.Register<AudioManager>("AudioManager");
    registry.Register<UISetting>("UISetting")
        .Field("btnMusic", &UISetting::btnMusic)
        .Field("btnSound", &UISetting::btnSound)
        .Field("btnBack", &UISetting::btnBack)
        .Field("icSoundOn", &UISetting::icSoundOn)
        .Field("icSoundOff", &UISetting::icSoundOff)
        .Field("icMusicOn", &UISetting::icMusicOn)
        .Field("icMusicOff", &UISetting::icMusicOff)
        .Field("uiGameplay", &UISetting::uiGameplay);
}
