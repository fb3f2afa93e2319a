// Desktop and phone keys for every screen: Esc and the Android back key go one step back
// on the top-most panel, Enter presses its main button, R plays the level again. Sits on
// the run's root, so it serves the menu and the level scenes alike.
#pragma once

#include "platform/core/Component.h"

class PanelKeys : public qb::Component {
  public:
    /// Every frame: acts on the keys that went down this frame (at most one action).
    void Update() override;
};
