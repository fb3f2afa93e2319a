// The UI's part of the frame: hit-tests the pointer against the active canvases, claims
// presses that land on interactive elements, tracks the pressed button and the dragged
// slider, and clicks a button when the press is released over it.
#pragma once

#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace qb {

class Button;
class GameObject;
class Runtime;
class Slider;
struct AppHooks;

class UiSystem : public EngineSystem {
  public:
    explicit UiSystem(Runtime& rt) : rt_(rt) {}

    /// Step 1 of the frame, after input was polled: claims a press that lands on the UI
    /// (Input::ConsumePress), so the game's pointer queries do not see it; updates the
    /// pressed button and the dragged slider; fires Click on a release over the pressed
    /// button. Click actions run here, before any physics step or Update of the frame.
    void AfterInput() override;

    /// A whole press and release on the active element with this object name, as a
    /// finger would do it, without going through Input (the game sees nothing). False,
    /// with an error in the log, when no such element takes presses, when it is not
    /// interactable or when something else lies over its centre.
    bool TapByName(const std::string& objectName);

    /// The top-most element taking presses at a screen point; null over the world.
    GameObject* ElementAt(Vec2 screenPoint) const;
    /// The button held down now, if any (it clicks when released over it).
    Button* pressedButton() const;

    /// Forgets the held button without clicking it (a scroll view took the press over).
    void CancelPress();

    /// Points the headless input script's taps at TapByName.
    void ConnectHooks(AppHooks& hooks);

  private:
    Runtime& rt_;
    Ref<Button> pressed_;
    Ref<Slider> dragging_;
};

}  // namespace qb
