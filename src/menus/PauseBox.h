// The pause box of a level: Esc opens it while the level is in play, and then the game's
// clock stands still and drawing is closed. Resume (or Esc again), Restart, Home.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class Button;
}

class PauseBox : public qb::Component {
  public:
    qb::Ref<qb::Button> btnResume;
    qb::Ref<qb::Button> btnRestart;
    qb::Ref<qb::Button> btnHome;

    /// Shows the box while the level can pause (it runs, not won, no result shown);
    /// returns whether it is shown.
    bool Open();
    /// Hides the box and lets the level run on.
    void Resume();
    /// Plays the level again from the start.
    void Restart();
    /// Leaves the level for the map list.
    void Home();

    /// On creation: wires the three buttons (each plays the click first).
    void Awake() override;
    /// While shown: the clock stops and drawing closes.
    void OnEnable() override;
    /// Hidden (or the scene goes): the clock runs again.
    void OnDisable() override;
};
