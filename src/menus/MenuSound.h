// The menus' sounds: the click of every menu button and the shop's "Buy".
#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace menus {

/// Plays a clip once at full volume through the sound service, when there is one.
void PlaySound(const std::string& clip);
inline void PlayClick() {
    PlaySound("Button_Click_Tavik");
}

/// Makes a click of `button` play the click sound, then call `action` on `owner` while
/// the owner lives.
template <class T>
void OnClickWithSound(const qb::Ref<qb::Button>& button, T* owner, void (T::*action)()) {
    if (!button) return;
    const qb::Ref<T> self(owner);
    button->AddListener([self, action] {
        if (!self) return;
        PlayClick();
        (self.get()->*action)();
    });
}

}  // namespace menus
