// Tweens: values that move to a target over time (move, scale, rotate, fade, fill), punch
// and shake effects that spring back to where they started, and plain delays, each with
// easing, delay, loops and a completion call-back. Run by the TweenSystem.
//
//   qb::Tween::PunchScale(iconGold, {0.1f, 0.1f, 0.1f}, 0.5f, 10, 1)
//       .SetDelay(0.5f)
//       .OnComplete([this] { PunchGold(); });
//   qb::Tween::Move(coin, target->transform().position(), 0.5f).OnComplete(...);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/anim/Ease.h"
#include "platform/anim/TweenCore.h"
#include "platform/core/Math.h"

namespace qb {

class Component;
class GameObject;
class Image;
class RectTransform;
class SpriteRenderer;

/// The object a transform tween acts on: an object, or the object of any component.
struct TweenTarget {
    GameObject* object = nullptr;
    TweenTarget(GameObject* o) : object(o) {}
    TweenTarget(Component* c);
};

/// A handle to one tween. Copies refer to the same tween; every call on a handle whose
/// tween has ended (or that never started) does nothing.
class Tween {
  public:
    Tween() = default;

    // --- transform tweens (start values are taken when the delay is over) ---------------
    /// World position to `to`; lands exactly on it (for objects under a parent, as
    /// exactly as the parent's conversion allows).
    static Tween Move(TweenTarget target, Vec3 to, float duration);
    static Tween MoveLocal(TweenTarget target, Vec3 to, float duration);
    /// Local scale to `to`.
    static Tween Scale(TweenTarget target, Vec3 to, float duration);
    /// Local rotation (degrees about z) to `to`, without wrapping.
    static Tween Rotate(TweenTarget target, float toDegrees, float duration);
    /// Local scale swings out by `punch` and springs back, `vibrato` swings in all, the
    /// backward swings scaled by `elasticity` (0..1). Ends exactly at the start scale.
    static Tween PunchScale(TweenTarget target, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    /// Local rotation shakes within strength.z degrees, about vibrato shakes a second;
    /// each shake turns 180 ± randomness degrees from the last on a circle of directions
    /// (0: strict back and forth); fadeOut shrinks the shakes. Ends exactly at the start
    /// rotation. Draws from the runtime's Random, so runs reproduce.
    static Tween ShakeRotation(TweenTarget target, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);

    // --- component tweens --------------------------------------------------------------
    /// RectTransform::anchoredPosition to `to`.
    static Tween MoveAnchored(RectTransform* target, Vec2 to, float duration);
    /// Image fill amount to `to`, clamped to 0..1 first.
    static Tween Fill(Image* target, float to, float duration);
    /// Colour alpha to `toAlpha`.
    static Tween Fade(SpriteRenderer* target, float toAlpha, float duration);
    static Tween Fade(Image* target, float toAlpha, float duration);

    /// Waits and completes: for OnComplete after a time. With an owner it dies silently
    /// when the owner is destroyed, and KillAll(owner) kills it.
    static Tween Delay(float seconds, GameObject* owner = nullptr);

    /// Kills every tween acting on the object (not on its children); returns how many.
    static int KillAll(GameObject* target, bool complete = false);

    // --- settings (chain them right after creating the tween) --------------------------
    /// Default OutQuad; Linear for punches, shakes and delays.
    Tween& SetEase(Ease ease);
    /// Waits this long before starting (once, not per loop).
    Tween& SetDelay(float seconds);
    /// Passes in all (-1: until killed); Restart jumps back, Yoyo runs back and forth.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// True: advances in real time, unaffected by the clock's time scale.
    Tween& SetUpdate(bool unscaledTime);
    /// Runs once when the tween completes (never for a killed or orphaned tween, unless
    /// it is killed with complete = true).
    Tween& OnComplete(std::function<void()> callback);

    /// Ends the tween. With complete, the value jumps to the end and OnComplete runs.
    void Kill(bool complete = false);
    /// Still running (or waiting for its delay).
    bool IsActive() const;
    uint64_t id() const { return id_; }

  private:
    explicit Tween(uint64_t id) : id_(id) {}
    static Tween Start(std::unique_ptr<TweenCore> core, GameObject* owner, float duration);
    TweenCore* Core() const;

    uint64_t id_ = 0;
};

}  // namespace qb
