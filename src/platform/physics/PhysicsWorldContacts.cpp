// Contact tracking and call-back delivery: touching pairs after each step, enter/stay/exit.
// The pairs are worked out again only after contacts began or ended; a step without that
// costs only the stays that something may hear.
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb {

void PhysicsWorldImpl::RecordBegin(b2Contact* contact) {
    // Box2D ends every contact it began (when shapes part, and when fixtures, bodies or
    // their pairing go away), so this list is exactly the touching contacts.
    touching_.push_back(contact);
    contactsChanged_ = true;
    if (!stepping_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Vec2 p =
        contact->GetManifold()->pointCount > 0 ? wm.points[0] : fa->GetBody()->GetPosition();
    const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
    const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
    uint64_t ua = fa->GetUserData().pointer, ub = fb->GetUserData().pointer;
    Vec2 rel = FromB2(vb - va);
    if (ua > ub) {
        std::swap(ua, ub);
        rel = -rel;
    }
    begins_.push_back({ua, ub, rel});
}

void PhysicsWorldImpl::RecordEnd(b2Contact* contact) {
    contactsChanged_ = true;
    if (delivering_) {
        // A handler destroyed it: stays worked out later in this delivery must not read it.
        for (CurrentContact& cc : current_) {
            if (cc.contact == contact) cc.contact = nullptr;
        }
    }
    for (size_t i = touching_.size(); i-- > 0;) {
        if (touching_[i] != contact) continue;
        touching_[i] = touching_.back();
        touching_.pop_back();
        return;
    }
}

bool PhysicsWorldImpl::HasPair(const PairKey& key) const {
    return std::binary_search(pairs_.begin(), pairs_.end(), key);
}

bool PhysicsWorldImpl::IsTouching(uint64_t a, uint64_t b) const {
    if (a > b) std::swap(a, b);
    return HasPair({a, b, 0}) || HasPair({a, b, 1});
}

bool PhysicsWorldImpl::IsTouchingLayers(uint64_t collider, LayerMask layers) const {
    for (const PairKey& k : pairs_) {
        if (k.a != collider && k.b != collider) continue;
        const uint64_t other = k.a == collider ? k.b : k.a;
        const Object* o = runtime.Resolve(Handle::Unpack(other));
        if (o && layers.Contains(static_cast<const Collider2D*>(o)->gameObject().layer))
            return true;
    }
    return false;
}

void PhysicsWorldImpl::CollectContacts() {
    collectedMutations_ = mutations_;
    events_.clear();
    pointsA_.clear();
    const bool regrouped = contactsChanged_;
    if (regrouped) RegroupContacts();
    // Stays only for pairs with a side that may hear them; which those are can change only
    // with the pairs, a new component or a change of colliders, bodies or the hierarchy.
    const uint64_t attached = runtime.componentsAttached();
    if (regrouped || stayCheckMutations_ != mutations_ || stayCheckAttached_ != attached) {
        stayCheckMutations_ = mutations_;
        stayCheckAttached_ = attached;
        for (PairGroup& g : groups_)
            g.hearsStay = MayHearStay(g.key);
    }
    for (PairGroup& g : groups_) {
        g.stayEvent = -1;
        if (g.entered) {
            g.entered = false;  // an enter this step, no stay yet
            g.stayEvent = kNoStay;
            continue;
        }
        if (!g.hearsStay) continue;
        Event ev = MakeEvent(EventKind::Stay, g.key);
        FillPoints(&current_[g.first], &current_[g.last], ev);
        g.stayEvent = static_cast<int32_t>(events_.size());
        events_.push_back(ev);
    }
}

void PhysicsWorldImpl::RegroupContacts() {
    contactsChanged_ = false;
    current_.clear();
    for (b2Contact* contact : touching_) {
        if (!contact->IsTouching()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        const uint64_t ua = fa->GetUserData().pointer, ub = fb->GetUserData().pointer;
        if (!ua || !ub) continue;
        PairKey key{std::min(ua, ub), std::max(ua, ub), fa->IsSensor() || fb->IsSensor() ? 1u : 0u};
        current_.push_back({key, static_cast<uint32_t>(current_.size()), ua > ub, contact});
    }
    std::sort(current_.begin(), current_.end(),
              [](const CurrentContact& x, const CurrentContact& y) {
                  return x.key < y.key || (x.key == y.key && x.order < y.order);
              });

    groups_.clear();
    nextPairs_.clear();
    size_t i = 0, j = 0;
    const size_t n = current_.size(), m = pairs_.size();
    while (i < n || j < m) {
        if (j < m && (i >= n || pairs_[j] < current_[i].key)) {
            events_.push_back(MakeEvent(EventKind::Exit, pairs_[j]));
            ++j;
            continue;
        }
        size_t end = i + 1;
        while (end < n && current_[end].key == current_[i].key)
            ++end;
        PairGroup group;
        group.key = current_[i].key;
        group.first = static_cast<uint32_t>(i);
        group.last = static_cast<uint32_t>(end);
        if (j < m && pairs_[j] == group.key) {
            ++j;  // touching before and now: a stay
        } else {
            Event ev = MakeEvent(EventKind::Enter, group.key);
            FillPoints(&current_[i], &current_[end], ev);
            for (const BeginRecord& b : begins_) {
                if (b.a == ev.key.a && b.b == ev.key.b) {
                    ev.relativeVelocity = b.relativeVelocity;
                    break;
                }
            }
            events_.push_back(ev);
            group.entered = true;
        }
        groups_.push_back(group);
        nextPairs_.push_back(group.key);
        i = end;
    }
    pairs_.swap(nextPairs_);
}

bool PhysicsWorldImpl::MayHearStay(const PairKey& key) const {
    const Component::ContactHook hook = HookOf(EventKind::Stay, key.trigger != 0);
    return MayHear(key.a, hook) || MayHear(key.b, hook);
}

void PhysicsWorldImpl::FillPoints(const CurrentContact* first, const CurrentContact* last,
                                  Event& ev) {
    ev.pointStart = static_cast<uint32_t>(pointsA_.size());
    if (ev.key.trigger) return;
    bool haveVelocity = false;
    for (const CurrentContact* cc = first; cc != last; ++cc) {
        b2Contact* contact = cc->contact;
        if (!contact) continue;  // destroyed by a handler earlier in the delivery
        const b2Manifold* manifold = contact->GetManifold();
        if (manifold->pointCount == 0) continue;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to fixture B; each side wants it pointing
        // from the other collider towards itself.
        const Vec2 normalForA = cc->swapped ? FromB2(wm.normal) : -FromB2(wm.normal);
        for (int k = 0; k < manifold->pointCount; ++k) {
            ContactPoint2D cp;
            cp.point = FromB2(wm.points[k]);
            cp.separation = wm.separations[k];
            cp.normalImpulse = manifold->points[k].normalImpulse;
            cp.tangentImpulse = manifold->points[k].tangentImpulse;
            cp.normal = normalForA;
            pointsA_.push_back(cp);
        }
        if (!haveVelocity) {
            haveVelocity = true;
            const b2Vec2 p = wm.points[0];
            const b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p);
            const b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p);
            const Vec2 rel = FromB2(vb - va);  // fixture B minus fixture A
            ev.relativeVelocity = cc->swapped ? -rel : rel;
        }
    }
    ev.pointCount = static_cast<uint32_t>(pointsA_.size()) - ev.pointStart;
}

void PhysicsWorldImpl::DeliverEvents() {
    delivering_ = true;
    // Exits first, so that leaving one zone and entering the next in the same step ends
    // inside the new one; stays last, in the order of their pairs.
    for (EventKind kind : {EventKind::Exit, EventKind::Enter}) {
        for (size_t e = 0; e < events_.size(); ++e) {
            if (events_[e].kind == kind) DeliverBothSides(events_[e]);
        }
    }
    // A handler that added a component or changed colliders or the hierarchy may have
    // given a pair its first stay listener: those pairs are looked at again.
    const bool listenersMayHaveGrown =
        stayCheckMutations_ != mutations_ || stayCheckAttached_ != runtime.componentsAttached();
    for (size_t g = 0; g < groups_.size(); ++g) {
        if (groups_[g].stayEvent >= 0) {
            const bool heard = DeliverBothSides(events_[static_cast<size_t>(groups_[g].stayEvent)]);
            if (g < groups_.size()) groups_[g].hearsStay = heard;
        } else if (groups_[g].stayEvent != kNoStay && listenersMayHaveGrown &&
                   MayHearStay(groups_[g].key)) {
            Event ev = MakeEvent(EventKind::Stay, groups_[g].key);
            FillPoints(&current_[groups_[g].first], &current_[groups_[g].last], ev);
            DeliverBothSides(ev);
        }
    }
    delivering_ = false;
}

bool PhysicsWorldImpl::DeliverBothSides(const Event& ev) {
    const Component::ContactHook hook = HookOf(ev.kind, ev.key.trigger != 0);
    const ContactPoint2D* pa = ev.pointCount ? &pointsA_[ev.pointStart] : nullptr;
    const bool heardA = MayHear(ev.key.a, hook);
    if (heardA)
        Deliver(ev.kind, ev.key, ev.key.a, ev.key.b, pa, ev.pointCount, ev.relativeVelocity);
    // Asked after the first side's handlers ran, as they may have added listeners.
    if (!MayHear(ev.key.b, hook)) return heardA;
    if (!pa) {
        Deliver(ev.kind, ev.key, ev.key.b, ev.key.a, nullptr, 0, -ev.relativeVelocity);
        return true;
    }
    // The other side sees the same points with the normals turned round.
    flipped_.assign(pa, pa + ev.pointCount);
    for (ContactPoint2D& cp : flipped_)
        cp.normal = -cp.normal;
    Deliver(ev.kind, ev.key, ev.key.b, ev.key.a, flipped_.data(), ev.pointCount,
            -ev.relativeVelocity);
    return true;
}

bool PhysicsWorldImpl::MayHear(uint64_t collider, Component::ContactHook hook) const {
    const auto* c = static_cast<const Collider2D*>(runtime.Resolve(Handle::Unpack(collider)));
    if (!c) return false;
    const GameObject& go = c->gameObject();
    const Rigidbody2D* body = c->attachedRigidbody();
    if (!go.NoneMayHandle(hook)) return true;
    return body && &body->gameObject() != &go && !body->gameObject().NoneMayHandle(hook);
}

void PhysicsWorldImpl::DeliverExitNow(const PairKey& key) {
    Deliver(EventKind::Exit, key, key.a, key.b, nullptr, 0, {});
    Deliver(EventKind::Exit, key, key.b, key.a, nullptr, 0, {});
}

void PhysicsWorldImpl::Deliver(EventKind kind, const PairKey& key, uint64_t own, uint64_t other,
                               const ContactPoint2D* points, uint32_t count,
                               Vec2 relativeVelocity) {
    auto resolve = [this](uint64_t packed) {
        return static_cast<Collider2D*>(runtime.Resolve(Handle::Unpack(packed)));
    };
    Collider2D* ownC = resolve(own);
    Collider2D* otherC = resolve(other);
    if (!ownC || !otherC) return;
    // Pairs leave the set between collections only with a change of colliders or bodies.
    if (kind != EventKind::Exit && mutations_ != collectedMutations_ && !HasPair(key)) return;
    const Component::ContactHook hook = HookOf(kind, key.trigger != 0);
    GameObject* go = &ownC->gameObject();
    Rigidbody2D* ownBody = ownC->attachedRigidbody();
    GameObject* bodyGo = ownBody && &ownBody->gameObject() != go ? &ownBody->gameObject() : nullptr;
    if (go->NoneMayHandle(hook) && (!bodyGo || bodyGo->NoneMayHandle(hook))) return;
    // Every component of the collider's object, then of its body's object, that may have
    // the hook: a snapshot, as handlers may add or destroy components. Nested deliveries
    // stack on top of it.
    const size_t base = targets_.size();
    for (GameObject* holder : {go, bodyGo}) {
        if (!holder) continue;
        for (const auto& comp : holder->components()) {
            if (comp->MayHandle(hook)) targets_.push_back(comp->handle());
        }
    }
    const size_t end = targets_.size();
    if (end == base) return;
    bool goActive = false, bodyActive = false;
    Collision2D col;
    // What the call-backs are told, worked out again only after a handler changed things.
    auto describe = [&] {
        go = &ownC->gameObject();
        ownBody = ownC->attachedRigidbody();
        bodyGo = ownBody && &ownBody->gameObject() != go ? &ownBody->gameObject() : nullptr;
        goActive = go->activeInHierarchy();
        bodyActive = bodyGo && bodyGo->activeInHierarchy();
        if (key.trigger) return;
        col.collider = otherC;
        col.otherCollider = ownC;
        col.rigidbody = otherC->attachedRigidbody();
        col.otherRigidbody = ownBody;
        col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &otherC->gameObject();
        col.transform = &col.gameObject->transform();
        if (points) col.contacts = std::span<const ContactPoint2D>(points, count);
        col.contactCount = static_cast<int>(count);
        col.relativeVelocity = relativeVelocity;
    };
    describe();
    uint64_t seen = mutations_;
    for (size_t i = base; i < end; ++i) {
        auto* comp = static_cast<Component*>(runtime.Resolve(targets_[i]));
        if (!comp || comp->destroyed()) continue;
        if (seen != mutations_) {
            // A handler changed colliders, bodies or the hierarchy: check everything again.
            seen = mutations_;
            ownC = resolve(own);
            otherC = resolve(other);
            if (!ownC || !otherC) break;
            if (kind != EventKind::Exit && !HasPair(key)) break;
            describe();
        }
        const GameObject& target = comp->gameObject();
        if (!(&target == go ? goActive : bodyActive) || target.destroyPending()) continue;
        switch (hook) {
            case Component::ContactHook::CollisionEnter:
                comp->OnCollisionEnter2D(col);
                break;
            case Component::ContactHook::CollisionStay:
                comp->OnCollisionStay2D(col);
                break;
            case Component::ContactHook::CollisionExit:
                comp->OnCollisionExit2D(col);
                break;
            case Component::ContactHook::TriggerEnter:
                comp->OnTriggerEnter2D(*otherC);
                break;
            case Component::ContactHook::TriggerStay:
                comp->OnTriggerStay2D(*otherC);
                break;
            case Component::ContactHook::TriggerExit:
                comp->OnTriggerExit2D(*otherC);
                break;
        }
    }
    targets_.resize(base);
}

Component::ContactHook PhysicsWorldImpl::HookOf(EventKind kind, bool trigger) {
    using Hook = Component::ContactHook;
    switch (kind) {
        case EventKind::Enter:
            return trigger ? Hook::TriggerEnter : Hook::CollisionEnter;
        case EventKind::Stay:
            return trigger ? Hook::TriggerStay : Hook::CollisionStay;
        case EventKind::Exit:
            break;
    }
    return trigger ? Hook::TriggerExit : Hook::CollisionExit;
}

}  // namespace qb
