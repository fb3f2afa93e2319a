// Primary pointer (left mouse button or first finger) and keyboard keys, as the game sees
// them this frame. The window and the headless input script both feed this one interface.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/core/Math.h"

namespace qb {

class Input {
  public:
    // --- what the game reads ---------------------------------------------------------
    /// The pointer went down this frame (false when the press landed on the UI).
    bool GetPointerDown() const { return wentDown_ && !pressOnUi_; }
    /// The pointer is held (false for a press that began on the UI).
    bool GetPointer() const { return held_ && !pressOnUi_; }
    /// The pointer went up this frame (false for a press that began on the UI).
    bool GetPointerUp() const { return wentUp_ && !pressOnUi_; }
    /// Pointer position in screen pixels, origin top-left, y down.
    Vec2 pointerPosition() const { return position_; }
    /// The pointer's world point when its feeder placed it there exactly (scripted and
    /// replayed pointers), so that every screen hands the level the same numbers; empty
    /// for a pointer known in pixels only: convert `pointerPosition()` with the camera.
    const std::optional<Vec2>& pointerWorld() const { return world_; }
    bool GetKey(const std::string& keyName) const { return keys_.count(keyName) > 0; }
    /// The key went down this frame (a held key's repeats do not count).
    bool GetKeyDown(const std::string& keyName) const { return keysDown_.count(keyName) > 0; }
    /// Wheel turn of this frame in notches, positive away from the user (content moves down).
    float scrollDelta() const { return scroll_; }

    /// Raw state, for the UI itself.
    bool rawDown() const { return wentDown_; }
    bool rawHeld() const { return held_; }
    bool rawUp() const { return wentUp_; }
    bool pressOnUi() const { return pressOnUi_; }
    /// The UI claims the current press (hit-testing marks presses on interactive elements).
    void ConsumePress() { pressOnUi_ = true; }

    // --- what the feeders call -------------------------------------------------------
    /// Start of a frame: clears the edges of the previous frame.
    void BeginFrame();
    /// `world`: the exact world point of the position, when the feeder knows it.
    void PointerDown(Vec2 screen, std::optional<Vec2> world = std::nullopt);
    void PointerMove(Vec2 screen, std::optional<Vec2> world = std::nullopt) {
        position_ = screen;
        world_ = world;
    }
    void PointerUp(Vec2 screen, std::optional<Vec2> world = std::nullopt);
    /// Releases where the pointer is, keeping its world point.
    void PointerUp() { PointerUp(position_, world_); }
    void KeyDown(const std::string& keyName) {
        if (keys_.insert(keyName).second) keysDown_.insert(keyName);
    }
    void KeyUp(const std::string& keyName) { keys_.erase(keyName); }
    void Scroll(float notches) { scroll_ += notches; }

  private:
    bool wentDown_ = false;
    bool held_ = false;
    bool wentUp_ = false;
    bool pressOnUi_ = false;
    bool releasePending_ = false;  // the press ended; forget its UI claim next frame
    Vec2 position_{};
    std::optional<Vec2> world_;
    std::set<std::string> keys_;
    std::set<std::string> keysDown_;  // went down this frame
    float scroll_ = 0.0f;
};

}  // namespace qb
