// Fits the camera's view to the screen's shape instead of fitting the world: a screen
// taller than the 1080 x 1920 reference sees more above and below, a wider one more at
// the sides, and the reference view always fits whole. The level itself keeps its size,
// so gravity, speeds, forces, masses and the drawn line are the same on every screen.
#pragma once

#include "menus/ScreenChange.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace qb {
class Camera;
}

class CameraScaler : public qb::Component {
  public:
    float baseWidth = 1080;
    float baseHeight = 1920;
    /// Half the visible height on the reference screen; 0 or less: the camera's own
    /// orthographic size when this component wakes up.
    float baseSize = 0;
    /// How much taller than the reference the view is (1 on the reference aspect and on
    /// wider screens).
    float ratio = 1;
    /// The camera fitted; the object's own when unset.
    qb::Ref<qb::Camera> cam;

    /// The view height against the reference for a screen: the inverse of the width a
    /// fixed height would lose on it, never below 1; 1 for a degenerate size.
    static float RatioFor(float screenWidth, float screenHeight, float baseWidth, float baseHeight);

    /// On creation: takes the reference size and fits the camera for the current screen.
    void Awake() override;
    /// Every frame: fits again when a desktop window changed size. Cheap otherwise.
    void Update() override;
    /// Sets `ratio` and the camera's orthographic size (`baseSize` x `ratio`).
    void Fit();
    /// A world point as a pointer on the reference screen hands it over: through that
    /// screen's pixels and back, rounded as there. Scripted pointers are placed with it,
    /// so a script gives the level the very numbers of the reference screen on any other.
    qb::Vec2 AsOnReferenceScreen(qb::Vec2 world) const;

  private:
    ScreenChange screen_;
};
