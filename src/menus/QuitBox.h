// The question asked before the game closes (Esc on the start panel): Yes quits, No (or
// Esc again) stays.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class Button;
}

class QuitBox : public qb::Component {
  public:
    qb::Ref<qb::Button> btnYes;
    qb::Ref<qb::Button> btnNo;

    /// On creation: Yes ends the run, No hides the box (each plays the click first).
    void Awake() override;
};
