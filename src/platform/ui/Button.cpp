/*
 * Keeps a button's click actions under rising ids and runs them on a click, and holds a slider's
 * value inside its range. Slider changes go through SetValue, which clamps, moves the fill and
 * handle, and then notifies.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace qb {

int Button::AddListener(Action action) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(action)});
    return id;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

void Button::Click() {
    // A copy, so actions that add or remove listeners (or destroy this button's object
    // later in the frame) cannot break the loop.
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
        if (l.action) l.action();
    }
}

float Slider::normalizedValue() const {
    // A reversed range works too: for 10..0 and a value of 8, (8 - 10) / -10 gives 0.2. An empty
    // range gives 0 instead of dividing by zero.
    const float span = maxValue - minValue;
    return span != 0.0f ? Clamp01((value_ - minValue) / span) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(minValue, maxValue, Clamp01(t)));
}

void Slider::SetValue(float v) {
    if (!std::isfinite(v)) return;
    // std::clamp requires its lower bound not to exceed the upper, so a reversed range is sorted
    // first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    const bool changed = v != value_;
    value_ = v;
    SyncVisuals();
    if (changed && onValueChanged) onValueChanged(value_);
}

void Slider::SyncVisuals() const {
    const float t = normalizedValue();
    if (Image* fill = fillImage.get()) fill->SetFillAmount(t);
    if (RectTransform* h = handle.get()) {
        h->anchorMin.x = t;
        h->anchorMax.x = t;
    }
}

}  // namespace qb
