/*
 * Start subscribes a listener that calls StartSound for matching animation events.
 */
#include "level/Banner.h"

#include "audio/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

void Banner::StartSound() {
    AudioManager::Play("Star", 0.5f);
}

void Banner::Start() {
    auto* animator = gameObject().GetComponent<qb::Animator>();
    if (!animator) return;
    animator->AddEventListener([self = qb::Ref<Banner>(this)](const std::string& name) {
        // Checked on each event, so one arriving after the banner is gone does nothing.
        Banner* banner = self.get();
        if (banner && banner->isActiveAndEnabled() && name == "StartSound") banner->StartSound();
    });
}
