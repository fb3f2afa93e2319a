// The settings panel's "Privacy options": opens the consent form again at any time.
#pragma once

#include "platform/core/Component.h"

class PrivacyOptionsButton : public qb::Component {
  public:
    void Open();
};
