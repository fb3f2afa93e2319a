// Chooses how a UI canvas follows the screen: screens taller than the 1080 x 1920
// reference keep the reference width (more room above and below), wider ones keep the
// reference height (more room at the sides), so the reference layout always fits.
#pragma once

#include "menus/ScreenChange.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class CanvasScaler;
}

class ScalerUI : public qb::Component {
  public:
    float baseWidth = 1080;
    float baseHeight = 1920;
    float ratio = 0;  // ends holding the chosen match weight
    /// The canvas scaler to set; the object's own when unset.
    qb::Ref<qb::CanvasScaler> scaler;
    float curWid = 0;
    float curHei = 0;

    /// The match weight for a screen: 1 (keep the height) when it is wider than the
    /// reference aspect, 0 (keep the width) otherwise, the reference aspect included.
    static float MatchFor(float screenWidth, float screenHeight, float baseWidth, float baseHeight);

    /// On creation: sets the canvas scaler's match weight for the current screen.
    void Awake() override;
    /// Every frame: chooses again when a desktop window changed size.
    void Update() override;
    void Fit();

  private:
    ScreenChange screen_;
};
