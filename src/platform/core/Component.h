// Base of every behaviour attached to a scene object. The runtime calls the virtual hooks
// at fixed moments of the frame (docs/frame-order.md); designer fields are public members.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace qb {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    /// Disabled components get no frame, physics-step or late hooks.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    /// Starts a timed sequence owned by this component. It runs at once up to its first
    /// wait; it stops when StopAllSequences is called, the object is deactivated or the
    /// component is destroyed.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    /// On creation: once, right after the component (or its template tree) is built and
    /// the object is active. Do not rely on other objects' Start having run.
    virtual void Awake() {}
    /// Each time the component becomes active and enabled (after Awake).
    virtual void OnEnable() {}
    /// Each time it stops being active and enabled, and before OnDestroy.
    virtual void OnDisable() {}
    /// Once, before the component's first Update (and before its first FixedUpdate).
    virtual void Start() {}
    /// Every rendered frame.
    ///
    /// The three per-frame hooks below cost nothing for components that do not override
    /// them: the first call of Component's own (empty) version tells the runtime to stop
    /// calling it. So an override never calls Component::Update and the like.
    virtual void Update() { emptyHooks_ |= kNoUpdate; }
    /// Every physics step (0.02 s), before the world steps. May move bodies and apply
    /// forces; it runs outside Box2D, so creating or destroying physics objects is allowed.
    virtual void FixedUpdate() { emptyHooks_ |= kNoFixedUpdate; }
    /// Every frame after all Update hooks and the resumed sequences.
    virtual void LateUpdate() { emptyHooks_ |= kNoLateUpdate; }
    /// When the component or its object is destroyed. Must not start sequences.
    virtual void OnDestroy() {}

    /// Contact call-backs, delivered after the physics step (never from inside Box2D), so
    /// handlers may create, destroy and move bodies freely. Like the per-frame hooks, one
    /// that is not overridden is called once and then left out of deliveries.
    virtual void OnCollisionEnter2D(const Collision2D&) { NoteEmptyContactHook(kNoCollisionEnter); }
    virtual void OnCollisionStay2D(const Collision2D&) { NoteEmptyContactHook(kNoCollisionStay); }
    virtual void OnCollisionExit2D(const Collision2D&) { NoteEmptyContactHook(kNoCollisionExit); }
    /// Trigger call-backs with the other collider; delivered like the contact call-backs.
    virtual void OnTriggerEnter2D(Collider2D&) { NoteEmptyContactHook(kNoTriggerEnter); }
    virtual void OnTriggerStay2D(Collider2D&) { NoteEmptyContactHook(kNoTriggerStay); }
    virtual void OnTriggerExit2D(Collider2D&) { NoteEmptyContactHook(kNoTriggerExit); }

    /// The contact call-backs, in the order above.
    enum class ContactHook : uint8_t {
        CollisionEnter,
        CollisionStay,
        CollisionExit,
        TriggerEnter,
        TriggerStay,
        TriggerExit
    };
    /// False once this hook was found to be Component's own empty one.
    bool MayHandle(ContactHook hook) const {
        return (emptyHooks_ & (kNoCollisionEnter << static_cast<int>(hook))) == 0;
    }

  private:
    friend class Runtime;
    friend class GameObject;
    static constexpr uint16_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
    static constexpr uint16_t kNoCollisionEnter = 8, kNoCollisionStay = 16, kNoCollisionExit = 32,
                              kNoTriggerEnter = 64, kNoTriggerStay = 128, kNoTriggerExit = 256;
    /// Remembers the hook as empty, for the component and its object's summary.
    void NoteEmptyContactHook(uint16_t bit);
    GameObject* owner_ = nullptr;
    uint16_t emptyHooks_ = 0;  // hooks found not overridden
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHooked_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
};

}  // namespace qb
