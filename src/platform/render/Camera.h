// The orthographic main camera: what part of the world the screen shows, and the
// conversions between screen pixels (origin top-left, y down) and world units (y up).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Camera2D.h"

namespace qb {

/// The camera looks at its object's world position; the object's rotation and scale are
/// not applied (the game never turns its camera).
class Camera : public Component {
  public:
    float orthographicSize = 5.0f;  // half the visible height in world units
    Color backgroundColor{0.56f, 0.83f, 1.0f, 1.0f};
    /// A sprite (path under assets/sprites) shown over the whole window behind the game
    /// area, where a window of another shape leaves room beside it; empty: black there.
    std::string backdrop;

    /// The camera marked main: the first Camera created in the current runtime that is
    /// active and enabled (or, failing that, the first one created). Null without one.
    static Camera* main();
    /// Registers the camera. Runs once when the component wakes up.
    void Awake() override;
    /// Unregisters the camera. Runs when it is destroyed; must not start sequences.
    void OnDestroy() override;

    /// Screen pixels (z ignored) to a world point on the z = 0 plane.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// World point to screen pixels; z of the result is 0.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Half the visible width in world units for the current screen aspect.
    float HalfWidth() const;
    /// The pure maths of this camera for the drawing layer.
    Camera2D ToCamera2D() const;
};

/// Screen size in pixels and the safe area (the whole screen on desktop unless insets were
/// set with a flag). Headless runs use a virtual 1080x1920 screen; the renderer keeps the
/// size in step with its game area.
struct Screen {
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    /// Sizes below one pixel are raised to one.
    static void SetSize(int w, int h);
    struct Rect {
        float x, y, width, height;  // screen pixels, origin top-left, y down
    };
    /// The part of the screen clear of the insets (never negative in size).
    static Rect safeArea();
    /// Insets in pixels from left, top, right, bottom; negative values count as 0.
    static void SetSafeAreaInsets(float left, float top, float right, float bottom);
};

}  // namespace qb
