#include "platform/anim/TweenCore.h"

namespace qb {

namespace {
// A stalled frame may finish many short passes at once; beyond this the rest is dropped.
constexpr int kMaxPassesPerAdvance = 1000;
}  // namespace

void TweenCore::ApplyPass(double progress) {
    const bool forward = loopType == LoopType::Restart || pass_ % 2 == 0;
    const float t = static_cast<float>(forward ? progress : 1.0 - progress);
    Apply(Evaluate(ease, t));
}

bool TweenCore::Advance(double dt) {
    if (finished_) return false;
    if (!Alive()) {
        finished_ = true;
        return false;
    }
    if (delayLeft_ < 0) delayLeft_ = delay > 0 ? delay : 0;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return false;
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    if (!started_) {
        started_ = true;
        Begin();
    }
    elapsed_ += dt;
    for (int guard = 0; guard < kMaxPassesPerAdvance; ++guard) {
        if (duration > 0 && elapsed_ < duration) {
            ApplyPass(elapsed_ / duration);
            return false;
        }
        ApplyPass(1.0);
        ++pass_;
        if (loops >= 0 && pass_ >= loops) {
            finished_ = true;
            return true;
        }
        if (duration <= 0) return false;  // an endless zero-length loop: one pass per frame
        elapsed_ -= duration;
    }
    elapsed_ = 0;
    return false;
}

bool TweenCore::Kill(bool jumpToEnd) {
    if (finished_) return false;
    finished_ = true;
    if (!jumpToEnd || !Alive()) return false;
    if (!started_) {
        started_ = true;
        Begin();
    }
    // Finite loops end where their last pass ends; endless ones where the current one does.
    if (loops > 0) pass_ = loops - 1;
    ApplyPass(1.0);
    return true;
}

}  // namespace qb
