#include "platform/anim/KeyCurve.h"

#include <algorithm>

namespace qb {

size_t KeyCurve::KeyAtOrBefore(float t) const {
    // upper_bound: keys sharing one time act as a jump, the later key wins from then on.
    const auto it = std::upper_bound(times_.begin(), times_.end(), t);
    return it == times_.begin() ? 0 : static_cast<size_t>(it - times_.begin()) - 1;
}

float KeyCurve::Sample(float t) const {
    if (times_.empty()) return 0.0f;
    if (t <= times_.front()) return values_.front();
    if (t >= times_.back()) return values_.back();
    const size_t i = KeyAtOrBefore(t);
    const float t0 = times_[i];
    const float t1 = times_[i + 1];
    const float span = t1 - t0;
    if (span <= 0.0f) return values_[i + 1];
    const float u = (t - t0) / span;
    return values_[i] + (values_[i + 1] - values_[i]) * u;
}

float KeyCurve::Step(float t) const {
    if (times_.empty()) return 0.0f;
    return values_[KeyAtOrBefore(t)];
}

}  // namespace qb
