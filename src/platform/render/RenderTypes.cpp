/*
 * Works out where the game area sits in a window and reads edge insets from text. GameAreaRect
 * picks the aspect and leaves rounding and centring to LetterboxRect.
 */
#include "platform/render/RenderTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qb {

PixelRect LetterboxRect(int windowWidth, int windowHeight, float aspect) {
    // Written as !(aspect > 0) so that NaN is refused as well.
    if (windowWidth <= 0 || windowHeight <= 0 || !(aspect > 0.0f)) return {};
    const float ww = static_cast<float>(windowWidth);
    const float wh = static_cast<float>(windowHeight);
    float w = ww;
    float h = wh;
    // 1920 x 1080 at 9:16 is too wide: w = round(607.5) = 608 and x = (1920 - 608) / 2 = 656.
    if (ww / wh > aspect) {
        w = std::round(wh * aspect);  // window too wide: bars left and right
    } else {
        h = std::round(ww / aspect);  // window too tall: bars top and bottom
    }
    w = std::max(1.0f, std::min(w, ww));
    h = std::max(1.0f, std::min(h, wh));
    return {std::floor((ww - w) * 0.5f), std::floor((wh - h) * 0.5f), w, h};
}

PixelRect GameAreaRect(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    return LetterboxRect(windowWidth, windowHeight,
                         std::clamp(aspect, kTallestGameAspect, kWidestGameAspect));
}

bool ParseInsets(const std::string& text, Insets& out) {
    float v[4];
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        v[i] = std::strtof(p, &end);
        if (end == p || !std::isfinite(v[i]) || v[i] < 0.0f) return false;
        p = end;
        if (i < 3) {
            if (*p != ',') return false;
            ++p;
        }
    }
    if (*p != '\0') return false;
    // Reached once the whole text has parsed, so a failure leaves out untouched.
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace qb
