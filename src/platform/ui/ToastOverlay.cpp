/*
 * Shows one timed message at a time and keeps a list of all that were passed to Show. Show records
 * the text and start time; no update step follows, because opacity() works out the toast's state
 * from the clock whenever current() or Draw asks.
 */
#include "platform/ui/ToastOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace qb {

namespace {
// current() returns a reference, so its empty result needs a string that outlives the call.
const std::string kNone;
}

double ToastOverlay::Now() const {
    return rt_.clock().realtimeSinceStartup;
}

void ToastOverlay::Show(const std::string& message, float seconds) {
    messages_.push_back(message);
    message_ = message;
    shownAt_ = Now();
    // A NaN or infinite time takes the default, and a negative one becomes 0, which opacity()
    // treats as already over.
    seconds_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : kDefaultSeconds;
}

const std::string& ToastOverlay::current() const {
    return opacity() > 0.0f ? message_ : kNone;
}

float ToastOverlay::opacity() const {
    if (message_.empty()) return 0.0f;
    const float age = static_cast<float>(Now() - shownAt_);
    if (age < 0.0f || age >= seconds_) return 0.0f;
    // A 2.5-second toast is opaque until 2.0 seconds and at half opacity at 2.25. One shorter than
    // the fade starts partly transparent.
    return Clamp01((seconds_ - age) / kFadeOutSeconds);
}

void ToastOverlay::Draw(Renderer& renderer) const {
    const float alpha = opacity();
    if (alpha <= 0.0f) return;
    const Vec2 screen = renderer.ScreenSize();
    // Sized like the rest of the UI: 1080x1920 reference units.
    const float unit = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
    TextStyle style;
    style.size = 44.0f * unit;
    style.bold = true;
    style.color = {1, 1, 1, alpha};
    style.wrapWidth = screen.x * 0.75f;
    const Vec2 text = renderer.MeasureText(message_, style);
    const Vec2 pad{40.0f * unit, 24.0f * unit};
    const Vec2 centre{screen.x * 0.5f, screen.y * 0.8f};
    const Vec2 size = text + pad * 2.0f;
    const PixelRect pill{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    // Half the height gives fully round ends; the cap stops a tall, wrapped message from getting
    // oversized corners.
    renderer.DrawRoundedRect(pill, std::min(size.y * 0.5f, 60.0f * unit),
                             {0.1f, 0.1f, 0.12f, 0.85f * alpha});
    renderer.DrawText(message_, centre, style);
}

void ShowToast(const std::string& message, float seconds) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    if (auto* t = rt->GetSystem<ToastOverlay>()) {
        t->Show(message, seconds);
    } else {
        rt->log().Error("toast without an overlay: " + message);
    }
}

}  // namespace qb
