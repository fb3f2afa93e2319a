// Plays named states on its own object: short clips (assets/animators/<controller>.json)
// that key the transform (position offset, rotation, scale), the colour of the object's
// SpriteRenderer or Image, and its sprite. Disabling the component freezes it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class Animator : public Component {
  public:
    // Designer fields.
    std::string controller;     // "checker" loads assets/animators/checker.json
    float speed = 1.0f;         // multiplies the frame's time
    bool unscaledTime = false;  // true: real time, so it moves while the game is paused

    /// Starts the state from its beginning (also when it is the current one). Properties
    /// the previous state keyed and this one does not go back to their values from before
    /// that state; this state's offsets apply to the values the object has now. An
    /// unknown state logs "Animator state not found: <name> (<file>)" and changes nothing.
    void Play(const std::string& state);
    /// "" before any state played.
    const std::string& currentState() const;
    bool IsInState(const std::string& state) const { return currentState() == state; }
    /// Seconds into the current state (wrapped for a looping one).
    float stateTime() const { return static_cast<float>(time_); }
    /// A non-looping state without a next state that has reached its end.
    bool finished() const { return finished_; }
    const AnimatorController* data() const { return data_.get(); }
    /// Called with an event's name each time the playing state's time passes the event
    /// (once per loop of a looping state). Listeners must not destroy this object.
    using EventListener = std::function<void(const std::string& name)>;
    void AddEventListener(EventListener listener) { listeners_.push_back(std::move(listener)); }

    /// On creation: loads the controller and plays its default state, if any.
    void Awake() override;
    /// Every frame while enabled: advances the current state and writes its values.
    void Update() override;

  private:
    struct Base {
        Vec2 position{};
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        Color color{};
        std::string sprite;
    };
    bool EnsureLoaded();
    void Capture();
    void Restore();
    void Sample();
    void Advance(double dt);
    /// Tells the listeners of the events with from <= time < to.
    void FireEvents(double from, double to);

    std::shared_ptr<const AnimatorController> data_;
    std::string loadedName_;
    const AnimatorState* state_ = nullptr;
    Base base_;
    double time_ = 0;
    bool finished_ = false;
    std::vector<EventListener> listeners_;
};

}  // namespace qb
