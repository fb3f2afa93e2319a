/*
 * Copies the worn skin's icon to the Image each frame; without a skin or an icon the old picture
 * stays.
 */
#include "menus/WornSkinPicture.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "progress/PrefManager.h"

void WornSkinPicture::Update() {
    qb::Image* image = gameObject().GetComponent<qb::Image>();
    if (!image || !PrefManager::pref) return;
    if (const auto skin = PrefManager::pref->CurrentSkin(); skin && !skin->icon.empty())
        image->sprite = skin->icon;
}
