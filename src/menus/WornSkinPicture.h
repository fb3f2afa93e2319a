// A picture of the dog in the skin in use (the menu's dog): it changes the moment the
// shop puts another skin in use.
#pragma once

#include "platform/core/Component.h"

class WornSkinPicture : public qb::Component {
  public:
    /// Every frame: the Image on this object shows the worn skin's picture.
    void Update() override;
};
