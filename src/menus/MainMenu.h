// The menu scene's controller: the gold labels, the shop hint, the developer's HideUI
// toggle, and which panel the menu opens on (the map list after leaving a level for it).
// It also hides the loading overlay that brought the player here.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class GameObject;
class Text;
}  // namespace qb

class UISelectLevel;

class MainMenu : public qb::Component {
  public:
    /// The live menu; null outside the menu scene.
    static MainMenu* main;

    std::vector<qb::Ref<qb::Text>> golds;
    qb::Ref<qb::GameObject> UIMenu;
    qb::Ref<qb::GameObject> UIMap;
    /// The level list, opened on the map of the store's BackToMapLevels.
    qb::Ref<UISelectLevel> uiSelectLevel;
    /// The debug toggle (a button with a text label among its children); shown only to
    /// runs started with the developer flag.
    qb::Ref<qb::GameObject> hideUI;
    qb::Ref<qb::GameObject> hintShoping;
    // Fonts per language; the menu does not switch fonts yet.
    std::string engMaterial, japMaterial, viMaterial;

    /// Every gold label reads "x" + the current gold.
    void ChangeGoldValue();
    void OpenShop();
    /// Flips the store's hideUI switch and relabels the toggle.
    void ToggleHideUI();

    /// On creation: becomes `main`.
    void Awake() override;
    /// First frame: toggle label, loading overlay closed, map list instead of the start
    /// panel after a level's Home (a map's level list after a kept win watched from it),
    /// shop hint, gold labels.
    void Start() override;
    /// Every physics step: hides the loading overlay whenever it is up.
    void FixedUpdate() override;
    /// Clears `main` when it is this one. Must not start sequences.
    void OnDestroy() override;

  private:
    void LabelToggle();
};
