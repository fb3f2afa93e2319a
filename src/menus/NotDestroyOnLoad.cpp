/*
 * Keeps one persistent object per run, with d pointing at the first instance to awake.
 */
#include "menus/NotDestroyOnLoad.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

NotDestroyOnLoad* NotDestroyOnLoad::d = nullptr;

void NotDestroyOnLoad::Awake() {
    if (!d) {
        d = this;
        runtime().DontDestroyOnLoad(&gameObject());
    } else if (d != this) {
        runtime().Destroy(&gameObject());
    }
}

void NotDestroyOnLoad::OnDestroy() {
    // A rejected copy also gets here, and must not clear the survivor's pointer.
    if (d == this) d = nullptr;
}
