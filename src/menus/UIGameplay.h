// The start panel's buttons: map list, shop, settings, Play (the current level, or the
// map list while no map is open), the daily challenge and the import of shared levels.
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
    /// The daily challenge and the shared levels: panels of screen files of their own,
    /// built when first opened.
    qb::Ref<qb::Button> btnDaily;
    qb::Ref<qb::Button> btnImport;
    qb::Ref<qb::Button> btnCreate;

    /// On creation: takes the store's shop panel and wires the buttons (each plays the
    /// click first).
    void Awake() override;

    void SelectMap();
    void OpenSkin();
    void OpenSettings();
    void OpenDaily();
    void OpenImport();
    /// Opens the level editor.
    void OpenEditor();
    /// Loads the level scene for the current level at once (no loading overlay); with no
    /// map open it opens the map list instead.
    void Play();

  private:
    /// Hides the start panel and shows `panel`.
    void SwitchTo(qb::GameObject* panel);
};
