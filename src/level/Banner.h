// Plays the star sound when the banner's own animation asks for it.
#pragma once

#include "platform/core/Component.h"

class Banner : public qb::Component {
  public:
    /// Called from the banner's animation.
    void StartSound();
};
