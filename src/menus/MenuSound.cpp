/*
 * Hands menu clips to the AudioManager singleton; without one, nothing plays.
 */
#include "menus/MenuSound.h"

#include "audio/AudioManager.h"

namespace menus {

void PlaySound(const std::string& clip) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(clip, 1, 1.0f);
}

}  // namespace menus
