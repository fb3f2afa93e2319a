// The start panel of the menu scene: the dog in the worn skin, Play, and the way to the
// settings panel. Its buttons call its actions from assets/ui/StartPanel.json.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class Image;
}

class StartPanel : public qb::Component {
  public:
    qb::Ref<qb::Image> dog;  // shows the worn skin's portrait

    /// On creation: the worn skin's portrait (the default picture stays without one).
    void Awake() override;

    /// Selects the player's current level and loads the level scene.
    void Play();
    /// Hides this panel and shows the settings panel, whose Back returns here.
    void OpenSettings();
};
