// The Box2D bodies behind rigid bodies and static objects: records, type, mass, frozen axes.
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb {

namespace {

// Pieces from which a type change splits a pending rebuild around it (see SetBodyType).
constexpr size_t kSplitRebuildPieces = 400;

b2BodyType ToB2Type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

}  // namespace

int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++depth;
    return depth;
}

Collider2D* PhysicsWorldImpl::ColliderOf(const b2Fixture* f) const {
    const uint64_t packed = const_cast<b2Fixture*>(f)->GetUserData().pointer;
    return packed ? static_cast<Collider2D*>(runtime.Resolve(Handle::Unpack(packed))) : nullptr;
}

BodyRecord& PhysicsWorldImpl::CreateRecord(GameObject& object, Handle rigidbody, b2BodyType type) {
    assert(!world.IsLocked());
    RenewIfEmpty();
    worldUsed_ = true;
    auto rec = std::make_unique<BodyRecord>();
    rec->world = this;
    rec->object = object.handle();
    rec->rigidbody = rigidbody;
    rec->go = &object;
    if (!rigidbody.IsNull()) rec->rb = static_cast<Rigidbody2D*>(runtime.Resolve(rigidbody));
    const Transform& t = object.transform();
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(t.position().xy());
    def.angle = t.rotation() * kDeg2Rad;
    def.userData.pointer = (rigidbody.IsNull() ? object.handle() : rigidbody).Pack();
    rec->body = world.CreateBody(&def);
    object.transform().SetWatched(true);
    rec->syncedVersion = t.version();
    rec->writtenPos = def.position;
    rec->writtenAngle = def.angle;
    rec->depth = DepthOf(t);
    rec->index = records_.size();
    records_.push_back(std::move(rec));
    writeOrderDirty_ = true;
    return *records_.back();
}

void PhysicsWorldImpl::DestroyRecord(BodyRecord& rec) {
    assert(!world.IsLocked());
    world.DestroyBody(rec.body);  // joints on it say goodbye first
    if (rec.isImplicitStatic()) staticRecords_.erase(rec.object);
    if (rec.queued) std::erase(queuedRecords_, &rec);
    if (rec.constrained) std::erase(constrained_, &rec);
    if (rec.synced) std::erase(syncList_, &rec);
    const size_t i = rec.index;
    if (i + 1 != records_.size()) {
        std::swap(records_[i], records_.back());
        records_[i]->index = i;
    }
    records_.pop_back();  // frees rec
    writeOrderDirty_ = true;
}

BodyRecord& PhysicsWorldImpl::EnsureBody(Rigidbody2D& rb) {
    if (rb.record_) return *rb.record_;
    BodyRecord& rec = CreateRecord(rb.gameObject(), rb.handle(), ToB2Type(rb.type_));
    rb.record_ = &rec;
    b2Body* body = rec.body;
    body->SetGravityScale(rb.gravityScale_);
    body->SetLinearDamping(rb.drag_);
    body->SetAngularDamping(rb.angularDrag_);
    body->SetBullet(rb.detection_ == CollisionDetectionMode2D::Continuous);
    body->SetFixedRotation(rb.freezeRotation());
    body->SetSleepingAllowed(rb.sleepMode_ != RigidbodySleepMode2D::NeverSleep);
    body->SetLinearVelocity(ToB2(rb.velocity_));
    body->SetAngularVelocity(rb.angularVelocity_ * kDeg2Rad);
    body->SetAwake(rb.sleepMode_ != RigidbodySleepMode2D::StartAsleep);
    body->SetEnabled(rb.simulated_ && rb.enabled() && rb.gameObject().activeInHierarchy());
    UpdateFreeze(rec, false);
    MarkMassDirty(rec);
    return rec;
}

void PhysicsWorldImpl::MarkMassDirty(BodyRecord& rec) {
    rec.massDirty = true;
    pendingWork_ = true;
}

void PhysicsWorldImpl::SetBodyEnabled(Rigidbody2D& rb, bool hooked) {
    if (!rb.record_) return;
    b2Body* body = rb.record_->body;
    const bool on = rb.simulated_ && hooked;
    if (body->IsEnabled() == on) return;
    body->SetEnabled(on);
    if (on && body->GetType() != b2_staticBody) body->SetAwake(true);
}

void PhysicsWorldImpl::SetBodyType(Rigidbody2D& rb) {
    if (!rb.record_) return;
    BodyRecord& rec = *rb.record_;
    // Box2D queues every piece of a body whose type changes for its next pair search, on
    // top of the pieces created since the last step, which wait there already. A pending
    // rebuild of this body's one collider therefore drops its old pieces under the old type
    // (a kinematic body destroys without mass work) and creates its new ones after the
    // change, so that a finished line's pieces are searched once.
    Collider2D* split = nullptr;
    int pending = 0;
    for (Collider2D* c : rec.colliders) {
        if (c->dirty_ && c->attached_) {
            split = c;
            ++pending;
        }
    }
    // Only a collider of many pieces is split so: it changes the order in which Box2D finds
    // the body's contacts, and so the low bits of what follows, and every smaller body
    // (every level's reference line among them) keeps playing exactly as it did.
    if (pending != 1 || split->fixtures_.size() < kSplitRebuildPieces) split = nullptr;
    if (split) split->dirty_ = false;  // its entry in dirtyColliders_ is skipped
    Flush();
    if (split) RebuildKeep(*split);
    rec.body->SetType(ToB2Type(rb.type_));
    if (split) RebuildCreate(*split);
    if (rb.type_ != RigidbodyType2D::Static) rec.body->SetAwake(true);
    UpdateFreeze(rec, false);
    MarkMassDirty(rec);
    Flush();
}

MassProperties PhysicsWorldImpl::ComputedMass(const BodyRecord& rec) const {
    // In double, each piece's inertia taken about its own centroid: shapes far from the
    // body origin lose their small inertia to rounding if it is measured about the origin.
    double m = 0, mx = 0, my = 0, ownI = 0, spread = 0;
    b2PolygonShape centred;
    for (const Collider2D* c : rec.colliders) {
        if (c->density_ <= 0.0f) continue;
        for (const b2Fixture* f : c->fixtures_) {
            const b2Shape* shape = f->GetShape();
            float pm = 0.0f, pI = 0.0f;
            b2Vec2 pc(0, 0);
            if (shape->m_type == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                const float r = circle->m_radius;
                pm = c->density_ * b2_pi * r * r;
                pI = pm * 0.5f * r * r;
                pc = circle->m_p;
            } else if (shape->m_type == b2Shape::e_polygon) {
                const auto* poly = static_cast<const b2PolygonShape*>(shape);
                pc = poly->m_centroid;
                centred.m_count = poly->m_count;
                for (int i = 0; i < poly->m_count; ++i)
                    centred.m_vertices[i] = poly->m_vertices[i] - pc;
                b2MassData md;
                centred.ComputeMass(&md, c->density_);
                pm = md.mass;
                pI = md.I - md.mass * b2Dot(md.center, md.center);
                pc += md.center;
            } else {
                continue;  // edges and chains have no area
            }
            m += pm;
            mx += static_cast<double>(pm) * pc.x;
            my += static_cast<double>(pm) * pc.y;
            ownI += std::max(0.0f, pI);
            spread += static_cast<double>(pm) *
                      (static_cast<double>(pc.x) * pc.x + static_cast<double>(pc.y) * pc.y);
        }
    }
    MassProperties out;
    if (m <= 0.0) return out;
    const double cx = mx / m, cy = my / m;
    out.mass = static_cast<float>(m);
    out.center = b2Vec2(static_cast<float>(cx), static_cast<float>(cy));
    out.inertia = static_cast<float>(ownI + std::max(0.0, spread - m * (cx * cx + cy * cy)));
    return out;
}

// Shapes without area (edges) carry no inertia; a body made only of them still has to turn,
// so it gets that of a uniform box filling the shapes' bounds, about the centre `c`.
static float BoundsInertia(const b2Body& body, float m, b2Vec2 c) {
    b2AABB bounds;
    bool any = false;
    b2Transform identity;
    identity.SetIdentity();
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, identity, child);
            if (any) {
                bounds.Combine(box);
            } else {
                bounds = box;
                any = true;
            }
        }
    }
    if (!any) return 0.0f;
    const b2Vec2 size = bounds.upperBound - bounds.lowerBound;
    const b2Vec2 shift = bounds.GetCenter() - c;
    return m * (b2Dot(size, size) / 12.0f + b2Dot(shift, shift));
}

void PhysicsWorldImpl::ApplyMass(BodyRecord& rec) {
    // Box2D's fixtures all have density 0, so its own mass updates (after a fixture change,
    // a type change, a fixed rotation) leave nothing behind; the mass is always set here.
    rec.massDirty = false;
    Rigidbody2D* rb = RigidbodyOf(rec);
    b2Body* body = rec.body;
    if (!rb || body->GetType() != b2_dynamicBody) return;
    const MassProperties computed = ComputedMass(rec);
    const bool explicitMass = rb->massSet_ && !rb->useAutoMass_;
    const float m = explicitMass ? rb->userMass_ : (computed.mass > 0.0f ? computed.mass : 1.0f);
    const b2Vec2 c = rb->centerSet_ ? ToB2(rb->userCenter_) : computed.center;
    // The colliders' inertia about their centre, scaled to the chosen mass.
    const float centralI = computed.mass > 0.0f ? computed.inertia * (m / computed.mass) : 0.0f;
    const float offsetI = m * b2Dot(c, c);
    b2MassData md;
    md.mass = m;
    md.center = c;
    float central = centralI;
    if (!(central > 0.0f)) central = BoundsInertia(*body, m, c);  // a body of edges only
    // SetMassData wants the inertia about the body origin, subtracts m|c|^2 again and
    // asserts that something positive is left: keep a central part rounding cannot cancel.
    if (central > 0.0f || offsetI > 0.0f) central = std::max(central, offsetI * 1e-5f);
    md.I = central + offsetI;
    rec.inertia = md.I > 0.0f && !body->IsFixedRotation() ? central : 0.0f;
    body->SetMassData(&md);
}

void PhysicsWorldImpl::UpdateFreeze(BodyRecord& rec, bool posed) {
    // A body pinned to the static anchor acts as if it had infinite mass along its frozen
    // axes (zeroing velocities alone lets the solver push it, and what hits it sinks in).
    Rigidbody2D* rb = RigidbodyOf(rec);
    uint32_t axes = 0;
    if (rb && rec.body->GetType() == b2_dynamicBody) {
        axes = static_cast<uint32_t>(rb->constraints_) & 3u;
    }
    UpdateConstrained(rec, axes);
    if (axes == rec.freezeAxes && !(axes && posed)) return;
    if (rec.freezeJoint) {
        world.DestroyJoint(rec.freezeJoint);
        rec.freezeJoint = nullptr;
    }
    rec.freezeAxes = axes;
    rec.frozenPos = rec.body->GetPosition();
    if (axes == 0) return;
    const b2Vec2 at = rec.body->GetPosition();
    if (axes == 3) {
        b2RevoluteJointDef def;
        def.Initialize(anchor, rec.body, at);
        rec.freezeJoint = world.CreateJoint(&def);
    } else {
        b2WheelJointDef def;  // a point on a line, rotation free, no spring
        def.Initialize(anchor, rec.body, at, axes == 1 ? b2Vec2(0, 1) : b2Vec2(1, 0));
        def.stiffness = 0.0f;
        def.damping = 0.0f;
        rec.freezeJoint = world.CreateJoint(&def);
    }
}

void PhysicsWorldImpl::UpdateConstrained(BodyRecord& rec, uint32_t freezeAxes) {
    const Rigidbody2D* rb = RigidbodyOf(rec);
    const bool constrained = rb && (rb->freezeRotation() || freezeAxes != 0);
    if (constrained == rec.constrained) return;
    rec.constrained = constrained;
    if (constrained) {
        constrained_.push_back(&rec);
    } else {
        std::erase(constrained_, &rec);
    }
}

void PhysicsWorldImpl::DestroyBody(Rigidbody2D& rb) {
    BodyRecord* rec = rb.record_;
    if (!rec) return;
    ++mutations_;
    // The colliders go to the next body up, or become static; pairs they are in stay, so
    // a collider that keeps touching gets no exit and no second enter.
    const std::vector<Collider2D*> colliders = rec->colliders;
    for (Collider2D* c : colliders)
        DetachCollider(*c, false);  // runs no game code, so every pointer stays valid
    rb.record_ = nullptr;
    DestroyRecord(*rec);
    for (Collider2D* c : colliders) {
        if (!c->attached_ && c->isActiveAndEnabled()) AttachCollider(*c);
    }
}

void PhysicsWorldImpl::ForgetBody(Rigidbody2D& rb) {
    BodyRecord* rec = rb.record_;
    if (!rec) return;
    for (Collider2D* c : rec->colliders) {
        c->attached_ = nullptr;
        c->fixtures_.clear();
        c->fixtureKeys_.clear();
    }
    rec->colliders.clear();
    rb.record_ = nullptr;
    DestroyRecord(*rec);
}

void PhysicsWorldImpl::OnObjectDestroyed(GameObject& object) {
    // Colliders leave in OnDisable; a static body left behind would be an orphan.
    auto it = staticRecords_.find(object.handle());
    if (it == staticRecords_.end()) return;
    BodyRecord& rec = *it->second;
    for (Collider2D* c : std::vector<Collider2D*>(rec.colliders))
        DetachCollider(*c, false);
    if (staticRecords_.count(object.handle())) DestroyRecord(rec);
}

}  // namespace qb
