/*
 * Queues UI-thread actions on the dispatcher and records each toast before passing it to the
 * overlay.
 */
#include "platform/sdk/DesktopJavaBridge.h"

#include "platform/core/Dispatcher.h"

namespace qb {

void DesktopJavaBridge::RunOnUiThread(std::function<void()> action) {
    if (action) dispatcher_.Post(std::move(action));
}

void DesktopJavaBridge::MakeToastAndShow(const std::string& text, int duration) {
    toasts_.push_back({text, duration, clock_ ? clock_() : 0.0});
    if (show_) show_(text, Seconds(duration));
}

// Any value other than kLengthLong counts as short.
float DesktopJavaBridge::Seconds(int duration) {
    return duration == kLengthLong ? 3.5f : 2.0f;
}

}  // namespace qb
