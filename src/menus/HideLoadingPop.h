// Keeps the run's loading pop-up off the menu: coming back from a level, the pop-up that
// covered the switch would otherwise stay over every menu button.
#pragma once

#include "platform/core/Component.h"

class HideLoadingPop : public qb::Component {
  public:
    /// First frame of the menu: hides the pop-up, unless the menu is already switching on
    /// (a level named on the command line).
    void Start() override;
    /// Every frame: hides the pop-up whenever it shows while no scene switch is under way.
    void Update() override;
};
