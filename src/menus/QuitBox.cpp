/*
 * Wires the quit question's two buttons, Yes to the runtime's quit request and No to hiding the
 * box.
 */
#include "menus/QuitBox.h"

#include "menus/MenuSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"

void QuitBox::Awake() {
    // The listener holds a Ref and tests it, because the button may outlive the box.
    const qb::Ref<qb::GameObject> self(&gameObject());
    if (btnYes) {
        btnYes->AddListener([] {
            menus::PlayClick();
            qb::LogInfo("quit");
            qb::Runtime::Current()->RequestQuit();
        });
    }
    if (btnNo) {
        btnNo->AddListener([self] {
            menus::PlayClick();
            if (self) self->SetActive(false);
        });
    }
}
