/*
 * Advances a named clip frame by frame and writes its sampled values onto the object that carries
 * the component. Play is where a state is entered: it undoes what the old state keyed, records the
 * object's present values as a base and samples at time 0. Update scales the frame time and hands
 * it to Advance, which fires the events passed, wraps or follows next, and samples again.
 * Position, rotation and scale are worked out from the base, not from the current values, so
 * Capture has to run after Restore and before Sample.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace qb {

namespace {
// The state count bounds how many "next" hops one frame may take, so a ring of
// zero-length states cannot spin forever.
constexpr int kMaxHopsPerFrame = 16;
}  // namespace

// Loads on demand, and again when the controller field differs from the name last loaded; a
// changed field therefore takes effect at the next Play, not in Update itself. A failed load
// leaves data_ null, so the following call tries and logs again.
bool Animator::EnsureLoaded() {
    if (data_ && loadedName_ == controller) return true;
    data_.reset();
    // state_ points into the controller held by data_, so it must not outlast it.
    state_ = nullptr;
    loadedName_ = controller;
    if (controller.empty()) return false;
    std::string error;
    data_ = AnimatorController::TryLoad(controller, error);
    if (!data_) runtime().log().Error(error);
    return data_ != nullptr;
}

const std::string& Animator::currentState() const {
    // The result is a reference, so the no-state answer needs a string that outlives the call.
    static const std::string none;
    return state_ ? state_->name : none;
}

void Animator::Awake() {
    // A Play made before Awake wins over the default state.
    if (!EnsureLoaded() || state_) return;
    if (!data_->defaultState().empty()) Play(data_->defaultState());
}

void Animator::Play(const std::string& name) {
    if (!EnsureLoaded()) {
        runtime().log().Error("Animator state not found: " + name + " (no controller loaded: '" +
                              controller + "')");
        return;
    }
    const AnimatorState* next = data_->Find(name);
    if (!next) {
        runtime().log().Error("Animator state not found: " + name + " (" + data_->file() + ")");
        return;
    }
    // Restore reads the old state_ to learn what to undo, and Capture must see the undone values.
    // With x at 10 and a clip offset of 3, capturing without restoring would take 13 as the new
    // base, and the object would drift with repeated plays.
    Restore();
    state_ = next;
    Capture();
    time_ = 0;
    finished_ = false;
    // Shows the first frame at once instead of at the next Update.
    Sample();
}

void Animator::Update() {
    const Clock& c = runtime().clock();
    Advance(static_cast<double>(unscaledTime ? c.unscaledDeltaTime : c.deltaTime) * speed);
}

void Animator::Advance(double dt) {
    // After the end nothing is written any more, so other code can change the keyed properties
    // from then on.
    if (!state_ || finished_) return;
    double from = time_;
    time_ += dt;
    for (int hop = 0; hop < kMaxHopsPerFrame; ++hop) {
        const double d = state_->duration;
        if (state_->loop) {
            if (d > 0) {
                // With d 0.5, from 0.4 and time_ 0.7, events in [0.4, 0.5) fire here, time_
                // becomes 0.2 and the call below covers [0, 0.2). Laps beyond the cap are folded
                // away by fmod without firing events.
                for (int lap = 0; time_ >= d && lap < kMaxHopsPerFrame; ++lap) {
                    FireEvents(from, d);
                    from = 0;
                    time_ -= d;
                }
                time_ = std::fmod(time_, d);
            }
            FireEvents(from, time_);
            break;
        }
        if (time_ < d) {
            FireEvents(from, time_);
            break;
        }
        FireEvents(from, std::nextafter(d, d + 1.0));  // an event at the very end counts
        if (state_->next.empty()) {
            time_ = d;
            finished_ = true;
            break;
        }
        // Taken before Play resets time_: a 0.3 s state at 0.35 hands 0.05 s to its successor, so
        // a chain loses no time on slow frames.
        const double carry = time_ - d;
        Play(state_->next);
        time_ = carry;
        from = 0;
    }
    Sample();
}

void Animator::FireEvents(double from, double to) {
    if (listeners_.empty() || !state_) return;
    const AnimatorState* playing = state_;
    for (const AnimatorEvent& e : playing->events) {
        // Half-open, so calls that meet at a boundary fire an event there once: [0, 0.1) skips an
        // event at 0.1 and [0.1, 0.2) fires it.
        if (e.time < from || e.time >= to) continue;
        for (const EventListener& listener : listeners_)
            listener(e.name);
    }
}

void Animator::Capture() {
    Transform& t = transform();
    // Restore and Sample pick between RectTransform and Transform, and between SpriteRenderer and
    // Image, in this same order; otherwise the base would be written to a field it was not read
    // from.
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        base_.position = rt->anchoredPosition;
    } else {
        base_.position = t.localPosition().xy();
    }
    base_.rotation = t.localRotation();
    base_.scale = t.localScale();
    if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) {
        base_.color = sr->color;
        base_.sprite = sr->sprite;
    } else if (auto* image = gameObject().GetComponent<Image>()) {
        base_.color = image->color;
        base_.sprite = image->sprite;
    }
}

void Animator::Restore() {
    if (!state_) return;
    const AnimatorState& s = *state_;
    Transform& t = transform();
    // x and y share one vector, so keying either puts back both, while z keeps its present value.
    if (s.Keys(AnimatorProperty::X) || s.Keys(AnimatorProperty::Y)) {
        if (auto* rt = gameObject().GetComponent<RectTransform>()) {
            rt->anchoredPosition = base_.position;
        } else {
            t.SetLocalPosition({base_.position.x, base_.position.y, t.localPosition().z});
        }
    }
    if (s.Keys(AnimatorProperty::Rotation)) t.SetLocalRotation(base_.rotation);
    if (s.Keys(AnimatorProperty::Scale) || s.Keys(AnimatorProperty::ScaleX) ||
        s.Keys(AnimatorProperty::ScaleY)) {
        t.SetLocalScale(base_.scale);
    }
    const bool colour = s.Keys(AnimatorProperty::Color) || s.Keys(AnimatorProperty::Alpha);
    const bool sprite = s.Keys(AnimatorProperty::Sprite);
    if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) {
        if (colour) sr->color = base_.color;
        if (sprite) sr->sprite = base_.sprite;
    } else if (auto* image = gameObject().GetComponent<Image>()) {
        if (colour) image->color = base_.color;
        if (sprite) image->sprite = base_.sprite;
    }
}

void Animator::Sample() {
    if (!state_) return;
    const float t = static_cast<float>(time_);
    Vec2 position = base_.position;
    float rotation = base_.rotation;
    Vec3 scale = base_.scale;
    Color color = base_.color;
    const std::string* sprite = nullptr;
    // These limit the writes below to what the state has tracks for; unkeyed rotation, scale,
    // colour and sprite stay under the control of other code.
    bool moved = false, turned = false, scaled = false, tinted = false;
    for (const AnimatorTrack& k : state_->tracks) {
        const float v = k.curve.Sample(t);
        switch (k.property) {
            case AnimatorProperty::X:
                position.x = base_.position.x + v;
                moved = true;
                break;
            case AnimatorProperty::Y:
                position.y = base_.position.y + v;
                moved = true;
                break;
            case AnimatorProperty::Rotation:
                rotation = base_.rotation + v;
                turned = true;
                break;
            // Scale tracks multiply and can be combined: base 2 with scale 1.5 and scaleX 0.5
            // gives x 1.5 and y 3.
            case AnimatorProperty::Scale:
                scale.x *= v;
                scale.y *= v;
                scaled = true;
                break;
            case AnimatorProperty::ScaleX:
                scale.x *= v;
                scaled = true;
                break;
            case AnimatorProperty::ScaleY:
                scale.y *= v;
                scaled = true;
                break;
            case AnimatorProperty::Color:
                color = {v, k.green.Sample(t), k.blue.Sample(t), k.alpha.Sample(t)};
                tinted = true;
                break;
            case AnimatorProperty::Alpha:
                break;  // after the colour, below
            case AnimatorProperty::Sprite:
                // Step, not Sample: the value is an index into the controller's sprites, and
                // blending 0 and 2 would pick sprite 1.
                sprite = &data_->sprites()[static_cast<size_t>(k.curve.Step(t))];
                break;
        }
    }
    // A second pass lets an alpha track override the alpha of a colour track, whatever their order
    // in the file.
    for (const AnimatorTrack& k : state_->tracks) {
        if (k.property == AnimatorProperty::Alpha) {
            color.a = k.curve.Sample(t);
            tinted = true;
        }
    }

    Transform& tr = transform();
    if (moved) {
        if (auto* rt = gameObject().GetComponent<RectTransform>()) {
            rt->anchoredPosition = position;
        } else {
            tr.SetLocalPosition({position.x, position.y, tr.localPosition().z});
        }
    }
    if (turned) tr.SetLocalRotation(rotation);
    if (scaled) tr.SetLocalScale(scale);
    if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) {
        if (tinted) sr->color = color;
        if (sprite) sr->sprite = *sprite;
    } else if (auto* image = gameObject().GetComponent<Image>()) {
        if (tinted) image->color = color;
        if (sprite) image->sprite = *sprite;
    }
}

}  // namespace qb
