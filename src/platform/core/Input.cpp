/*
 * Latches pointer presses and releases as one-frame edges; BeginFrame must run before a frame's
 * events are fed or it wipes them.
 */
#include "platform/core/Input.h"

namespace qb {

void Input::BeginFrame() {
    wentDown_ = false;
    wentUp_ = false;
    keysDown_.clear();
    scroll_ = 0.0f;
    // The claim lasts through the release frame, so GetPointerUp stays false there.
    if (releasePending_) {
        pressOnUi_ = false;
        releasePending_ = false;
    }
}

void Input::PointerDown(Vec2 screen, std::optional<Vec2> world) {
    position_ = screen;
    world_ = world;
    if (held_) return;
    held_ = true;
    wentDown_ = true;
    pressOnUi_ = false;
    releasePending_ = false;
}

void Input::PointerUp(Vec2 screen, std::optional<Vec2> world) {
    position_ = screen;
    world_ = world;
    if (!held_) return;
    held_ = false;
    wentUp_ = true;
    releasePending_ = true;
}

}  // namespace qb
