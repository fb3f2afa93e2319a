// A pressable UI element: click actions, an interactable flag with a disabled look, and a
// short squash while pressed. A press on a button is consumed by the UI.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {

class Image;
class RectTransform;

class Button : public Component {
  public:
    using Action = std::function<void()>;

    bool interactable = true;
    /// Shown by the Image on the button's object while the button is not interactable, in
    /// place of the image's sprite and without the darkening tint; empty: the sprite stays
    /// and is darkened. The image's own sprite is left alone, so it is back once the
    /// button is interactable again.
    std::string disabledSprite;

    /// Returns an id for RemoveListener.
    int AddListener(Action action);
    /// Safe to call from inside a click action (the current click still finishes).
    void RemoveListener(int id);
    void RemoveAllListeners();
    /// Runs the click actions (what a tap does), in the order they were added. Actions
    /// added by an action run from the next click on.
    void Click();
    /// Held down with the pointer over it (drawn squashed).
    bool pressed() const { return pressed_; }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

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

/// A horizontal slider: a press on it or a drag sets the value from the pointer's x
/// within its rect. The optional fill image and handle follow the value.
class Slider final : public Component {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    Ref<Image> fillImage;       // fillAmount = normalised value
    Ref<RectTransform> handle;  // anchored at the value along the width

    float value() const { return value_; }
    /// Clamped to minValue..maxValue; fires onValueChanged when the value changes.
    void SetValue(float v);
    /// 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    std::function<void(float)> onValueChanged;
    /// Moves the fill and the handle to the value (the UI does it every frame too).
    void SyncVisuals() const;

  private:
    float value_ = 0;
};

}  // namespace qb
