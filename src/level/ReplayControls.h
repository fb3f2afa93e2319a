// Watching a won attempt again: the win panel's Replay button, and while the attempt plays
// back, the replay bar (its label, the 2x speed toggle and, for a kept win watched from the
// level list, a back button) in place of the HUD's own buttons, which the level could not
// answer anyway. Sits on the HUD's root.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace qb {
class Text;
}

class ReplayControls : public qb::Component {
  public:
    qb::Ref<qb::GameObject> bar;                             // shown while watching
    std::vector<qb::Ref<qb::GameObject>> hideWhileWatching;  // the HUD's own buttons
    qb::Ref<qb::Text> speedLabel;                            // "2x" at normal speed, "1x" at 2x
    qb::Ref<qb::GameObject> backButton;  // back to the level list, for a kept win watched from it

    /// First frame: the replay bar or the HUD's buttons, as the attempt is watched or played.
    void Start() override;

    /// The Replay button: plays the attempt just won again from its start.
    void Watch();
    /// The speed toggle: normal speed or twice as fast.
    void ToggleSpeed();
    /// The back button of a kept win watched from the level list.
    void BackToList();
    /// A kept win whose recording is over without a win (or a loss) shown goes back too.
    void LateUpdate() override;

  private:
    void ShowSpeed();

    bool leaving_ = false;
};
