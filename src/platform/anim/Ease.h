// Easing curves for tweens: map the linear progress 0..1 of a tween to the progress of
// its value. Every curve gives exactly 0 at 0 and exactly 1 at 1.
#pragma once

namespace qb {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Eased progress; t is clamped to 0..1 first. Back curves overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace qb
