// Plays the star sound when the banner's own animation asks for it: the Animator on the
// banner's object names the moments with "StartSound" events (docs/animators.md).
#pragma once

#include "platform/core/Component.h"

class Banner : public qb::Component {
  public:
    /// Plays "Star" once at volume 0.5.
    void StartSound();
    /// First frame: listens to the "StartSound" events of the Animator on this object.
    void Start() override;
};
