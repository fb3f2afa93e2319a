// The settings panel of the main menu: switches sound effects and music on and off in the
// progress store, starts or stops the music at once, and shows an on or off icon for each.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class Button;
class GameObject;
}  // namespace qb

class UISetting : public qb::Component {
  public:
    qb::Ref<qb::Button> btnMusic;
    qb::Ref<qb::Button> btnSound;
    qb::Ref<qb::Button> btnBack;
    qb::Ref<qb::GameObject> icSoundOn, icSoundOff;
    qb::Ref<qb::GameObject> icMusicOn, icMusicOff;
    qb::Ref<qb::GameObject> uiGameplay;

    /// With updateValue, flips the Music switch first (starting or stopping the track);
    /// always shows the icon that matches the switch.
    void UpdateMusic(bool updateValue);
    /// With updateValue, flips the Sound switch first; always shows the matching icon.
    void UpdateSound(bool updateValue);

    /// On creation: wires the three buttons; each plays the click before acting, so the
    /// click of the sound button still sounds when it switches effects off.
    void Awake() override;
    /// Each time the panel opens: refreshes both icons; changes no setting.
    void OnEnable() override;
};
