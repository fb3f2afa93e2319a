#include "level/Banner.h"

#include "audio/AudioManager.h"

void Banner::StartSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Star", 1, 0.5f);
}
