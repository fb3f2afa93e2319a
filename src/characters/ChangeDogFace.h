// Dresses the dogs for their states and the win panel's dog in the worn skin. This first
// version keeps the shown state and plays the state's animation; the skins' art, eyes and
// poison object are the characters' own work.
#pragma once

#include <string>
#include <vector>

#include "characters/StateDog.h"
#include "platform/core/Component.h"

namespace qb {
class UiRigAnimator;
}
class DogController;

class ChangeDogFace : public qb::Component {
  public:
    std::vector<std::string> dogSkins;  // rig file per skin, index = skin id - 1

    /// Shows the state on the dog; a repeat of the state already shown is ignored unless
    /// it is the first change.
    void ChangeDFace(DogController* dog, StateDog state, bool firstChange);
    /// The win panel's dog in the worn skin, playing "win".
    void ChangeWinSkin(qb::UiRigAnimator* dog);

    /// The body animation of a state ("" for none).
    static std::string AnimationOf(StateDog state);
};
