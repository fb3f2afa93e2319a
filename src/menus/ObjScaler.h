// Scales a world object with the screen's aspect ratio against a reference screen, so a
// layout designed for 1080 x 1920 keeps its width on taller phones.
#pragma once

#include <limits>

#include "menus/ScreenChange.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ObjScaler : public qb::Component {
  public:
    /// The last one created.
    static ObjScaler* scaler;

    float baseWidth = 1080;
    float baseHeight = 1920;
    float ratio = 1;
    float ratioH = 1;
    float ratioW = 1;
    qb::Vec3 currentScale{1, 1, 1};  // the object's scale on the reference screen
    /// The largest factor applied. A level layout never grows past its reference size:
    /// the view gets wider on a wider screen but not taller, so a grown layout would be
    /// cut off at the top and bottom.
    float maxRatio = std::numeric_limits<float>::infinity();
    float curWid = 0;
    float curHei = 0;

    /// The factor for a screen: (w / h) / (baseWidth / baseHeight) for a portrait
    /// reference, its inverse for a landscape one; 1 for a degenerate size.
    static float FactorFor(float screenWidth, float screenHeight, float baseWidth,
                           float baseHeight);

    /// On creation: becomes `scaler` and scales the object for the current screen.
    void Awake() override;
    /// Every frame: scales again when a desktop window changed size. Cheap otherwise.
    void Update() override;
    /// Clears `scaler` when it is this one. Must not start sequences.
    void OnDestroy() override;
    /// Sets `ratio` and the local scale (`ratio` x `currentScale`) for the current screen.
    void Fit();

  private:
    ScreenChange screen_;
};
