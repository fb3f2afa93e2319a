/*
 * Counts game time in physics steps until the cooldown is over. The component starts out ready, so
 * nothing is counted until restart() clears the flag; FixedUpdate then adds up steps until
 * `desTime` is reached.
 */
#include "services/WaitForInters.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

WaitForInters* WaitForInters::instance = nullptr;

void WaitForInters::Awake() {
    qb::Runtime& rt = runtime();
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        rt.Destroy(&gameObject());
    }
    if (!gameObject().transform().parent()) rt.DontDestroyOnLoad(&gameObject());
}

void WaitForInters::FixedUpdate() {
    if (ready) return;
    startingTime += qb::Time().fixedDeltaTime;
    if (startingTime >= desTime) ready = true;
}

void WaitForInters::restart() {
    ready = false;
    startingTime = 0.0f;
}

void WaitForInters::OnDestroy() {
    if (instance == this) instance = nullptr;
}
