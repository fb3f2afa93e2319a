/*
 * Converts between screen pixels and canvas units through one factor, taken from the CanvasScaler
 * on the canvas object. The canvas rectangle and both point conversions divide or multiply by it.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace qb {

float CanvasScaler::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    // The negated comparisons also reject NaN, so the logarithms below get positive ratios.
    if (!(reference.x > 0) || !(reference.y > 0) || !(screen.x > 0) || !(screen.y > 0)) {
        return 1.0f;
    }
    const float m = std::isfinite(match) ? Clamp01(match) : 0.5f;
    // With twice the reference width, the same height and a match of 0.5, the factor is exp(0.5 *
    // ln 2), about 1.41.
    const float logW = std::log(screen.x / reference.x);
    const float logH = std::log(screen.y / reference.y);
    return std::exp(Lerp(logW, logH, m));
}

float CanvasScaler::ScaleFactor() const {
    return ScaleFactorFor(Screen::size(), referenceResolution, matchWidthOrHeight);
}

Vec2 CanvasScaler::CanvasSize() const {
    return Screen::size() / ScaleFactor();
}

float Canvas::scaleFactor() const {
    const CanvasScaler* s = gameObject().GetComponent<CanvasScaler>();
    return s ? s->ScaleFactor() : 1.0f;
}

UiRect Canvas::rect() const {
    const Vec2 size = Screen::size() / scaleFactor();
    return {0, 0, size.x, size.y};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    const float s = scaleFactor();
    return {p.x * s, static_cast<float>(Screen::height()) - p.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    const float s = scaleFactor();
    return {p.x / s, (static_cast<float>(Screen::height()) - p.y) / s};
}

}  // namespace qb
