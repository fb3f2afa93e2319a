/*
 * Picks the canvas match weight, strictly 0 or 1, at creation and after each screen change.
 */
#include "menus/ScalerUI.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

// Against 1080 x 1920, a 1080 x 2400 screen gives w = 1 and h = 1.25, so 0; 1620 x 1920 gives w =
// 1.5 and h = 1, so 1. Equal ratios reach the last line and give 0.
float ScalerUI::MatchFor(float screenWidth, float screenHeight, float baseW, float baseH) {
    const float w = screenWidth / baseW;
    const float h = screenHeight / baseH;
    if ((w == 1 && h > 1) || (w < 1 && h >= 1)) return 0;
    if ((w > 1 && h == 1) || (w >= 1 && h < 1)) return 1;
    return w > h ? 1 : 0;
}

void ScalerUI::Awake() {
    if (!scaler) scaler = gameObject().GetComponent<qb::CanvasScaler>();
    screen_.Check();
    Fit();
}

void ScalerUI::Update() {
    if (screen_.Check()) Fit();
}

void ScalerUI::Fit() {
    curWid = static_cast<float>(qb::Screen::width());
    curHei = static_cast<float>(qb::Screen::height());
    ratio = MatchFor(curWid, curHei, baseWidth, baseHeight);
    if (scaler) scaler->matchWidthOrHeight = ratio;
}
