// The start panel's buttons: map list, shop, settings and Play (the current level, or the
// map list while no map is open).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class Button;
class GameObject;
}  // namespace qb

class UIGameplay : public qb::Component {
  public:
    qb::Ref<qb::Button> btnSelectMap;
    qb::Ref<qb::Button> btnSkin;
    qb::Ref<qb::Button> btnPlay;
    qb::Ref<qb::Button> btnSettings;
    qb::Ref<qb::GameObject> uiSelectMap;
    /// The shop panel; replaced on creation by the progress store's shopPop.
    qb::Ref<qb::GameObject> uiSkin;
    qb::Ref<qb::GameObject> uiSettings;

    /// On creation: takes the store's shop panel and wires the four buttons (each plays
    /// the click first).
    void Awake() override;

    void SelectMap();
    void OpenSkin();
    void OpenSettings();
    /// Loads the level scene for the current level at once (no loading overlay); with no
    /// map open it opens the map list instead.
    void Play();

  private:
    /// Hides the start panel and shows `panel`.
    void SwitchTo(qb::GameObject* panel);
};
