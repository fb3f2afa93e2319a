// A pressable UI element: click actions, an interactable flag with a disabled look, and a
// short squash while pressed. A press on a button is consumed by the UI.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace qb {

class Button : public Component {
  public:
    using Action = std::function<void()>;

    bool interactable = true;

    /// Returns an id for RemoveListener.
    int AddListener(Action action);
    void RemoveListener(int id);
    void RemoveAllListeners();
    /// Runs the click actions (what a tap does), in the order they were added.
    void Click();
    bool pressed() const { return pressed_; }

  private:
    friend class UiSystem;
    struct Listener {
        int id;
        Action action;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
    bool pressed_ = false;
};

class Slider : public Component {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    float value() const { return value_; }
    void SetValue(float v);
    std::function<void(float)> onValueChanged;

  private:
    float value_ = 0;
};

}  // namespace qb
