// Marks a screen panel for the keys and the report: Esc (and the phone's back key) acts on
// the top-most active panel, through its back button, its pause box or the box it opens;
// Enter presses its main button. The report's `ui` lists the active panels by name.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class Button;
class GameObject;
class Runtime;
}  // namespace qb
class PauseBox;

class UIPanel : public qb::Component {
  public:
    /// Esc presses it (one step back, or closing the panel).
    qb::Ref<qb::Button> btnBack;
    /// Without a back button: Esc pauses the level with this box...
    qb::Ref<PauseBox> pauseBox;
    /// ...or shows this object (the quit question of the start panel).
    qb::Ref<qb::GameObject> onBack;
    /// Enter presses it.
    qb::Ref<qb::Button> btnMain;

    /// Goes one step back; false when the panel has nothing to do for Esc.
    bool Back();
    /// Presses the main button; false when there is none to press.
    bool PressMain();

    /// The top-most active panel as drawn (later canvases and later elements on top).
    static UIPanel* Top(qb::Runtime& rt);
    /// Names of the active panels, in drawing order.
    static std::vector<std::string> ActiveNames(qb::Runtime& rt);
};
