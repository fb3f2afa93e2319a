// The orthographic main camera: what part of the world the screen shows, and the
// conversions between screen pixels (origin top-left, y down) and world units (y up).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class Camera : public Component {
  public:
    float orthographicSize = 5.0f;  // half the visible height in world units
    Color backgroundColor{0.56f, 0.83f, 1.0f, 1.0f};

    /// The camera marked main (the first Camera created in the scene).
    static Camera* main();
    void Awake() override;
    void OnDestroy() override;

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Half the visible width in world units for the current screen aspect.
    float HalfWidth() const;
};

/// Screen size in pixels and the safe area (the whole screen on desktop unless insets were
/// set with a flag). Headless runs use a virtual 1080x1920 screen.
struct Screen {
    static int width();
    static int height();
    static void SetSize(int w, int h);
    struct Rect {
        float x, y, width, height;
    };
    static Rect safeArea();
    /// Insets in pixels from left, top, right, bottom.
    static void SetSafeAreaInsets(float left, float top, float right, float bottom);
};

}  // namespace qb
