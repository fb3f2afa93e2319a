/*
 * Scales an object by how the screen's aspect compares with a reference aspect, at creation and
 * after each screen change.
 */
#include "menus/ObjScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

ObjScaler* ObjScaler::scaler = nullptr;

// For a 1080 x 2400 screen and a 1080 x 1920 reference, rw is 1 and rh is 0.8, so the factor is
// 0.8.
float ObjScaler::FactorFor(float w, float h, float baseW, float baseH) {
    // The negated comparisons also turn NaN sizes away.
    if (!(w > 0) || !(h > 0) || !(baseW > 0) || !(baseH > 0)) return 1.0f;
    const float rw = baseW / w;
    const float rh = baseH / h;
    return baseW > baseH ? rw / rh : rh / rw;
}

void ObjScaler::Awake() {
    scaler = this;
    screen_.Check();
    Fit();
}

void ObjScaler::Update() {
    if (screen_.Check()) Fit();
}

void ObjScaler::OnDestroy() {
    if (scaler == this) scaler = nullptr;
}

void ObjScaler::Fit() {
    curWid = static_cast<float>(qb::Screen::width());
    curHei = static_cast<float>(qb::Screen::height());
    ratioW = baseWidth / curWid;
    ratioH = baseHeight / curHei;
    ratio = FactorFor(curWid, curHei, baseWidth, baseHeight);
    if (!std::isnan(maxRatio)) ratio = std::min(ratio, maxRatio);
    // Starts from currentScale, not the present scale, so repeated fits do not compound.
    transform().SetLocalScale(currentScale * ratio);
}
