/*
 * Defines the tween kinds, starts them and routes later calls on a handle back to them. A factory
 * function makes a kind with its default easing, and Start adds owner and duration and passes
 * ownership to the tween system, which returns an id. As the system advances, the kind captures
 * its start value once the delay is over and then writes a value for each eased progress. A handle
 * stores just the id and looks the tween up again for each setting, so nothing here holds a
 * pointer to a tween that may have ended.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/anim/TweenSystem.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace qb {

namespace {

constexpr float kPi = 3.14159265f;

// Exactly a at 0 and exactly b at 1, whatever rounding a + (b - a) would do.
float LerpExact(float a, float b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    // The shortcuts above matter for distant values: from 100000000 to 1 the float difference
    // rounds to -100000000, so this sum would end on 0. Progress is not clamped, so an
    // overshooting ease passes b: 0 to 10 at 1.1 gives 11.
    return a + (b - a) * e;
}
Vec3 LerpExact(Vec3 a, Vec3 b, float e) {
    return {LerpExact(a.x, b.x, e), LerpExact(a.y, b.y, e), LerpExact(a.z, b.z, e)};
}

// The tweens that write to the object's own transform.
class TransformTween : public TweenCore {
  protected:
    // Dereferences the owner unchecked. This relies on TweenCore testing Alive before it calls
    // Begin or Apply, and on the factories refusing a null object.
    Transform& T() const { return owner.get()->transform(); }
};

class MoveTween : public TransformTween {
  public:
    MoveTween(Vec3 to, bool local) : to_(to), local_(local) {}

  private:
    // The start is read in the same space that Apply writes, so the flag must stay fixed for the
    // tween's life.
    void Begin() override { from_ = local_ ? T().localPosition() : T().position(); }
    void Apply(float e) override {
        const Vec3 p = LerpExact(from_, to_, e);
        local_ ? T().SetLocalPosition(p) : T().SetPosition(p);
    }
    Vec3 from_{}, to_;
    bool local_;
};

class ScaleTween : public TransformTween {
  public:
    explicit ScaleTween(Vec3 to) : to_(to) {}

  private:
    void Begin() override { from_ = T().localScale(); }
    void Apply(float e) override { T().SetLocalScale(LerpExact(from_, to_, e)); }
    Vec3 from_{}, to_;
};

class RotateTween : public TransformTween {
  public:
    explicit RotateTween(float to) : to_(to) {}

  private:
    // Angles are blended as plain numbers: 350 to 10 passes 180 at half progress instead of taking
    // the short way through 0.
    void Begin() override { from_ = T().localRotation(); }
    void Apply(float e) override { T().SetLocalRotation(LerpExact(from_, to_, e)); }
    float from_ = 0, to_;
};

class PunchScaleTween : public TransformTween {
  public:
    PunchScaleTween(Vec3 punch, int vibrato, float elasticity)
        : punch_(punch),
          swings_(static_cast<float>(std::max(1, vibrato))),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

  private:
    void Begin() override { start_ = T().localScale(); }
    void Apply(float e) override {
        // Also catches eases that overshoot: past 1 the factor 1 - e would turn negative and flip
        // the swing.
        if (e <= 0.0f || e >= 1.0f) {
            T().SetLocalScale(start_);  // the exact start, not start + a rounding residue
            return;
        }
        // Out first, then half-swings that shrink linearly to nothing at the end.
        float wave = std::sin(kPi * swings_ * e);
        // Only backward half-swings are damped. With punch 0.1, vibrato 10 and elasticity 0.5,
        // progress 0.05 gives +0.095, and progress 0.15 gives -0.085 halved to -0.0425.
        if (wave < 0.0f) wave *= elasticity_;
        T().SetLocalScale(start_ + punch_ * (wave * (1.0f - e)));
    }
    Vec3 punch_;
    float swings_;
    float elasticity_;
    Vec3 start_{};
};

class ShakeRotationTween : public TransformTween {
  public:
    ShakeRotationTween(float strength, int vibrato, float randomness, bool fadeOut)
        : strength_(strength), vibrato_(vibrato), randomness_(randomness), fadeOut_(fadeOut) {}

  private:
    void Begin() override {
        start_ = T().localRotation();
        // Needs the duration that Start has set: vibrato 10 over 0.5 seconds gives 5 shakes. At
        // least 2 are made, since with 1 the loop below would fill no point and nothing would
        // move.
        const int shakes = std::max(2, static_cast<int>(std::lround(vibrato_ * duration)));
        Random& random = Runtime::Current()->random();
        // One point more than there are shakes. The first and last stay 0, so the motion leaves
        // from and returns to the start rotation.
        points_.assign(static_cast<size_t>(shakes) + 1, 0.0f);
        float angle = random.Range(0.0f, 360.0f);
        for (int i = 1; i < shakes; ++i) {
            const float amplitude =
                fadeOut_ ? static_cast<float>(shakes - i) / static_cast<float>(shakes) : 1.0f;
            // Only the cosine of the direction counts, so a shake may reach less than its
            // amplitude. With strength 10, 5 fading shakes, a first angle of 60 and randomness 0,
            // the points are 0, 4, -3, 2, -1, 0.
            points_[static_cast<size_t>(i)] = strength_ * amplitude * std::cos(angle * kDeg2Rad);
            angle += 180.0f + random.Range(-randomness_, randomness_);
        }
    }
    void Apply(float e) override {
        if (e <= 0.0f || e >= 1.0f) {
            T().SetLocalRotation(start_);
            return;
        }
        const float segments = static_cast<float>(points_.size() - 1);
        const float s = std::min(e * segments, segments);
        // The cap keeps i + 1 inside the list even if s rounds up to the last point. With 6
        // points, progress 0.5 gives s = 2.5, so i = 2 and the result lies halfway between points
        // 2 and 3.
        const size_t i = std::min(static_cast<size_t>(s), points_.size() - 2);
        const float u = s - static_cast<float>(i);
        const float smooth = 0.5f * (1.0f - std::cos(u * kPi));  // eases in and out of each shake
        T().SetLocalRotation(start_ + Lerp(points_[i], points_[i + 1], smooth));
    }
    float strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    float start_ = 0;
    std::vector<float> points_;
};

template <class C>
class ComponentTween : public TweenCore {
  public:
    explicit ComponentTween(C* target) : target_(target) {}

  protected:
    // Tests the component instead of the owner, because Target dereferences it without a check.
    bool Alive() const override { return static_cast<bool>(target_); }
    C& Target() const { return *target_.get(); }

  private:
    Ref<C> target_;
};

class AnchoredTween : public ComponentTween<RectTransform> {
  public:
    AnchoredTween(RectTransform* t, Vec2 to) : ComponentTween(t), to_(to) {}

  private:
    void Begin() override { from_ = Target().anchoredPosition; }
    void Apply(float e) override {
        Target().anchoredPosition = {LerpExact(from_.x, to_.x, e), LerpExact(from_.y, to_.y, e)};
    }
    Vec2 from_{}, to_;
};

class FillTween : public ComponentTween<Image> {
  public:
    // Clamps the end value alone; an overshooting ease can still hand SetFillAmount a value beyond
    // it.
    FillTween(Image* t, float to) : ComponentTween(t), to_(Clamp01(to)) {}

  private:
    void Begin() override { from_ = Target().fillAmount(); }
    void Apply(float e) override { Target().SetFillAmount(LerpExact(from_, to_, e)); }
    float from_ = 0, to_;
};

template <class C>
class FadeTween : public ComponentTween<C> {
  public:
    FadeTween(C* t, float to) : ComponentTween<C>(t), to_(to) {}

  private:
    void Begin() override { from_ = this->Target().color.a; }
    // Writes alpha only, so other code may change the colour's red, green and blue during the
    // fade. The this-> is required because the base class depends on C.
    void Apply(float e) override { this->Target().color.a = LerpExact(from_, to_, e); }
    float from_ = 0, to_;
};

// Writes nothing; the timing, loops and call-back inherited from TweenCore are all it needs.
class DelayTween : public TweenCore {
    void Apply(float) override {}
};

template <class T, class... Args>
std::unique_ptr<TweenCore> Make(Ease ease, Args&&... args) {
    auto t = std::make_unique<T>(std::forward<Args>(args)...);
    t->ease = ease;
    return t;
}

}  // namespace

// A null component becomes a null object, for which the factories return an empty handle.
TweenTarget::TweenTarget(Component* c) : object(c ? &c->gameObject() : nullptr) {}

Tween Tween::Start(std::unique_ptr<TweenCore> core, GameObject* owner, float duration) {
    TweenSystem* system = TweenSystem::Current();
    if (!system) {
        // Remembers the runtime last warned about, so repeated calls under it log one error. The
        // tween is dropped and its call-back never runs.
        static Runtime* warned = nullptr;
        if (Runtime* rt = Runtime::Current(); rt && warned != rt) {
            warned = rt;
            rt->log().Error("Tween ignored: no TweenSystem installed (TweenSystem::Install)");
        }
        return Tween();
    }
    core->owner = owner;
    core->hasOwner = owner != nullptr;
    // A negative duration counts as zero: a single-pass tween then jumps to its end and completes
    // in one advance once the delay is over.
    core->duration = std::max(0.0f, duration);
    return Tween(system->Add(std::move(core)));
}

Tween Tween::Move(TweenTarget target, Vec3 to, float duration) {
    if (!target.object) return Tween();
    return Start(Make<MoveTween>(Ease::OutQuad, to, false), target.object, duration);
}

Tween Tween::MoveLocal(TweenTarget target, Vec3 to, float duration) {
    if (!target.object) return Tween();
    return Start(Make<MoveTween>(Ease::OutQuad, to, true), target.object, duration);
}

Tween Tween::Scale(TweenTarget target, Vec3 to, float duration) {
    if (!target.object) return Tween();
    return Start(Make<ScaleTween>(Ease::OutQuad, to), target.object, duration);
}

Tween Tween::Rotate(TweenTarget target, float toDegrees, float duration) {
    if (!target.object) return Tween();
    return Start(Make<RotateTween>(Ease::OutQuad, toDegrees), target.object, duration);
}

Tween Tween::PunchScale(TweenTarget target, Vec3 punch, float duration, int vibrato,
                        float elasticity) {
    if (!target.object) return Tween();
    return Start(Make<PunchScaleTween>(Ease::Linear, punch, vibrato, elasticity), target.object,
                 duration);
}

Tween Tween::ShakeRotation(TweenTarget target, float duration, Vec3 strength, int vibrato,
                           float randomness, bool fadeOut) {
    if (!target.object) return Tween();
    return Start(Make<ShakeRotationTween>(Ease::Linear, strength.z, vibrato, randomness, fadeOut),
                 target.object, duration);
}

Tween Tween::MoveAnchored(RectTransform* target, Vec2 to, float duration) {
    if (!target) return Tween();
    return Start(Make<AnchoredTween>(Ease::OutQuad, target, to), &target->gameObject(), duration);
}

Tween Tween::Fill(Image* target, float to, float duration) {
    if (!target) return Tween();
    return Start(Make<FillTween>(Ease::OutQuad, target, to), &target->gameObject(), duration);
}

Tween Tween::Fade(SpriteRenderer* target, float toAlpha, float duration) {
    if (!target) return Tween();
    return Start(Make<FadeTween<SpriteRenderer>>(Ease::OutQuad, target, toAlpha),
                 &target->gameObject(), duration);
}

Tween Tween::Fade(Image* target, float toAlpha, float duration) {
    if (!target) return Tween();
    return Start(Make<FadeTween<Image>>(Ease::OutQuad, target, toAlpha), &target->gameObject(),
                 duration);
}

Tween Tween::Delay(float seconds, GameObject* owner) {
    // Without an owner, KillAll cannot find this tween; only its handle can end it early.
    return Start(Make<DelayTween>(Ease::Linear), owner, seconds);
}

int Tween::KillAll(GameObject* target, bool complete) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillAll(target, complete) : 0;
}

TweenCore* Tween::Core() const {
    if (id_ == 0) return nullptr;
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Find(id_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Core()) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The delay is read at the tween's first advance, so a later change has no effect.
    if (TweenCore* c = Core()) c->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Core()) {
        // Any negative count means endless, and 0 becomes 1, so at least one pass runs.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenCore* c = Core()) c->unscaledTime = unscaledTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Replaces an earlier call-back. It runs after the last pass, not after each loop.
    if (TweenCore* c = Core()) c->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (id_ == 0) return;
    // With complete, the call-back runs before this returns. A second Kill finds no running tween
    // and does nothing.
    if (TweenSystem* system = TweenSystem::Current()) system->Kill(id_, complete);
}

bool Tween::IsActive() const {
    // Already false inside the tween's own OnComplete, since the tween is marked finished before
    // the call-back runs.
    return Core() != nullptr;
}

}  // namespace qb
