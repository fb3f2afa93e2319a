// Remembers the screen a fitting was made for, so a fitting component can redo its work
// when a desktop window changes size (a phone fits once; the check then never fires).
#pragma once

#include "platform/render/Camera.h"

class ScreenChange {
  public:
    /// True on the first call and whenever the screen size or safe area differ from the
    /// previous call's.
    bool Check() {
        const qb::Vec2 size = qb::Screen::size();
        const qb::Screen::Rect safe = qb::Screen::safeArea();
        const bool changed = !seen_ || size != size_ || safe.x != safe_.x || safe.y != safe_.y ||
                             safe.width != safe_.width || safe.height != safe_.height;
        seen_ = true;
        size_ = size;
        safe_ = safe;
        return changed;
    }

  private:
    bool seen_ = false;
    qb::Vec2 size_{};
    qb::Screen::Rect safe_{};
};
