// The interstitial cooldown: after an interstitial closes, no other may be shown for
// `desTime` seconds of game time. Lives on the run's persistent root.
#pragma once

#include "platform/core/Component.h"

class WaitForInters : public qb::Component {
  public:
    /// The run's cooldown; null when none exists.
    static WaitForInters* instance;

    float desTime = 35.0f;
    float startingTime = 0.0f;
    bool ready = true;

    bool Ready() const { return ready; }
    /// The cooldown starts again: not ready, nothing counted.
    void restart();

    /// On creation: the first instance becomes `instance`, a later one destroys its
    /// object; either way the object survives scene changes.
    void Awake() override;
    /// Every physics step while not ready: counts the step and turns ready at `desTime`.
    void FixedUpdate() override;
    /// Clears `instance` when it is this one. Must not start sequences.
    void OnDestroy() override;
};
