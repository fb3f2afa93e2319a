#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"

namespace qb {

namespace {

constexpr uintptr_t kDoomed = 0;  // fixture user data of fixtures about to be destroyed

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

int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++depth;
    return depth;
}

int ClampLayer(int layer) {
    return layer >= 0 && layer < Layers::kCount ? layer : 0;
}

bool NearPosition(Vec2 p, b2Vec2 q) {
    const float tol = 1e-5f * (1.0f + std::max(std::fabs(p.x), std::fabs(p.y)));
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

bool NearAngle(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a));
}

}  // namespace

bool Affine2::Near(const float o[6]) const {
    const float v[6] = {a, b, c, d, tx, ty};
    for (int i = 0; i < 6; ++i) {
        if (std::fabs(v[i] - o[i]) > 1e-6f * (1.0f + std::fabs(v[i]))) return false;
    }
    return true;
}

// Box2D calls into the world only through this: contact begins are recorded for the
// pre-solve velocities, destroyed joints are forgotten, layers decide which pairs collide.
class PhysicsWorldImpl::Listener : public b2ContactListener,
                                   public b2DestructionListener,
                                   public b2ContactFilter {
  public:
    explicit Listener(PhysicsWorldImpl& w) : w_(w) {}
    void BeginContact(b2Contact* contact) override { w_.RecordBegin(contact); }
    void EndContact(b2Contact* contact) override { w_.RecordEnd(contact); }
    void SayGoodbye(b2Joint* joint) override { w_.ForgetJoint(joint); }
    void SayGoodbye(b2Fixture*) override {}  // colliders leave before their body goes
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // categoryBits holds the layer number (Box2D's 16 filter bits cannot hold 32 layers).
        const uint16_t la = a->GetFilterData().categoryBits;
        const uint16_t lb = b->GetFilterData().categoryBits;
        return (w_.layerMasks[la & 31u] >> (lb & 31u)) & 1u;
    }

  private:
    PhysicsWorldImpl& w_;
};

// ----------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : impl_(std::make_unique<PhysicsWorldImpl>(*this, runtime)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    Runtime* rt = Runtime::Current();
    assert(rt && "physics needs a runtime");
    return Get(*rt);
}

PhysicsWorld& PhysicsWorld::Get(Runtime& runtime) {
    if (auto* w = runtime.GetSystem<PhysicsWorld>()) return *w;
    return *runtime.AddSystem(std::make_unique<PhysicsWorld>(runtime));
}

PhysicsWorld* PhysicsWorld::Find(Runtime& runtime) {
    return runtime.GetSystem<PhysicsWorld>();
}

Vec2 PhysicsWorld::gravity() const {
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity(ToB2(g));
}

void PhysicsWorld::PhysicsStep(float dt) {
    impl_->Step(dt);
}

void PhysicsWorld::OnObjectDestroyed(GameObject& object) {
    impl_->NoteMutation();
    impl_->OnObjectDestroyed(object);
}

void PhysicsWorld::OnHierarchyChanged(GameObject& object) {
    impl_->NoteMutation();
    impl_->ReattachSubtree(object);
}

int PhysicsWorld::bodyCount() const {
    return impl_->bodyCount();
}

int PhysicsWorld::contactPairCount() const {
    return static_cast<int>(impl_->pairCount());
}

// ----------------------------------------------------------------------------------------
// Records

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o, Runtime& rt)
    : owner(o), runtime(rt), world(b2Vec2(0.0f, -9.81f)) {
    std::fill(std::begin(layerMasks), std::end(layerMasks), 0xffffffffu);
    listener_ = std::make_unique<Listener>(*this);
    world.SetContactListener(listener_.get());
    world.SetDestructionListener(listener_.get());
    world.SetContactFilter(listener_.get());
    b2BodyDef def;
    def.type = b2_staticBody;
    anchor = world.CreateBody(&def);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Normally every component is gone by now (the runtime destroys objects before its
    // systems); if not, make sure none keeps a pointer into the dying world.
    for (auto& rec : records_) {
        if (Rigidbody2D* rb = RigidbodyOf(*rec)) rb->record_ = nullptr;
        for (Collider2D* c : rec->colliders) {
            c->attached_ = nullptr;
            c->fixtures_.clear();
            c->fixtureKeys_.clear();
        }
    }
    for (Handle h : joints_) {
        if (auto* j = static_cast<TargetJoint2D*>(runtime.Resolve(h))) j->joint_ = nullptr;
    }
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
    world.SetContactFilter(nullptr);
}

Rigidbody2D* PhysicsWorldImpl::RigidbodyOf(const BodyRecord& rec) const {
    return rec.rb;
}

GameObject* PhysicsWorldImpl::ObjectOf(const BodyRecord& rec) const {
    return rec.go;
}

Collider2D* PhysicsWorldImpl::ColliderOf(const b2Fixture* f) const {
    const uint64_t packed = const_cast<b2Fixture*>(f)->GetUserData().pointer;
    return packed ? static_cast<Collider2D*>(runtime.Resolve(Handle::Unpack(packed))) : nullptr;
}

BodyRecord& PhysicsWorldImpl::CreateRecord(GameObject& object, Handle rigidbody, b2BodyType type) {
    assert(!world.IsLocked());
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
    // Pending shape rebuilds happen under the old type: a kinematic body rebuilds without
    // mass work, which matters for a large drawn line that turns dynamic when finished.
    Flush();
    BodyRecord& rec = *rb.record_;
    rec.body->SetType(ToB2Type(rb.type_));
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

// ----------------------------------------------------------------------------------------
// Colliders

BodyRecord* PhysicsWorldImpl::RecordFor(Collider2D& c) {
    GameObject& go = c.gameObject();
    if (Rigidbody2D* rb = go.GetComponentInParent<Rigidbody2D>()) return &EnsureBody(*rb);
    auto it = staticRecords_.find(go.handle());
    if (it != staticRecords_.end()) return it->second;
    BodyRecord& rec = CreateRecord(go, {}, b2_staticBody);
    staticRecords_[go.handle()] = &rec;
    return &rec;
}

void PhysicsWorldImpl::AttachCollider(Collider2D& c) {
    if (c.attached_) return;
    BodyRecord* rec = RecordFor(c);
    c.attached_ = rec;
    rec->colliders.push_back(&c);
    c.builtLayer_ = c.gameObject().layer;
    c.dirty_ = false;
    MarkDirty(c);
}

void PhysicsWorldImpl::RemoveColliderFromRecord(BodyRecord& rec, Collider2D* collider) {
    auto it = std::find(rec.colliders.begin(), rec.colliders.end(), collider);
    if (it != rec.colliders.end()) rec.colliders.erase(it);
}

void PhysicsWorldImpl::DetachCollider(Collider2D& c, bool deliverExits) {
    BodyRecord* rec = c.attached_;
    if (!rec) return;
    ++mutations_;
    const uint64_t me = c.handle().Pack();
    std::vector<PairKey> ended;
    if (deliverExits) {
        for (const PairKey& k : pairs_) {
            if (k.a == me || k.b == me) ended.push_back(k);
        }
        std::erase_if(pairs_, [me](const PairKey& k) { return k.a == me || k.b == me; });
    }
    DestroyFixtures(c);
    RemoveColliderFromRecord(*rec, &c);
    c.attached_ = nullptr;
    c.dirty_ = false;
    if (rec->isImplicitStatic() && rec->colliders.empty()) {
        DestroyRecord(*rec);
    } else {
        if (rec->body->GetType() != b2_staticBody) rec->body->SetAwake(true);
        MarkMassDirty(*rec);
    }
    // Last, as handlers may destroy anything, this collider included. Not while a scene
    // is torn down: the other side is about to go too, and its handlers would meet a
    // half-destroyed scene (singletons already gone).
    if (runtime.shuttingDown() || runtime.scenes().unloading()) return;
    for (const PairKey& k : ended)
        DeliverExitNow(k);
}

void PhysicsWorldImpl::MarkDirty(Collider2D& c) {
    if (!c.attached_) return;
    if (!c.dirty_) {
        c.dirty_ = true;
        dirtyColliders_.push_back(c.handle());
    }
    pendingWork_ = true;
}

void PhysicsWorldImpl::FlushSlow() {
    assert(!world.IsLocked());
    pendingWork_ = false;
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        auto* c = static_cast<Collider2D*>(runtime.Resolve(dirtyColliders_[i]));
        if (!c || !c->dirty_) continue;
        c->dirty_ = false;
        if (c->attached_) Rebuild(*c);
    }
    dirtyColliders_.clear();
    for (auto& rec : records_) {
        if (rec->massDirty) ApplyMass(*rec);
    }
}

void PhysicsWorldImpl::FlushLayers(LayerMask layers) {
    if (!pendingWork_) return;
    size_t kept = 0;
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        auto* c = static_cast<Collider2D*>(runtime.Resolve(dirtyColliders_[i]));
        if (!c || !c->dirty_) continue;
        if (!layers.Contains(c->gameObject().layer)) {
            dirtyColliders_[kept++] = dirtyColliders_[i];
            continue;
        }
        c->dirty_ = false;
        if (c->attached_) Rebuild(*c);
    }
    dirtyColliders_.resize(kept);
    // pendingWork_ stays set: masses (and the colliders left out) are done by Flush.
}

void PhysicsWorldImpl::FlushCollider(Collider2D& c) {
    if (!c.dirty_ || !c.attached_) return;
    c.dirty_ = false;  // its entry in dirtyColliders_ is skipped later
    Rebuild(c);
}

void PhysicsWorldImpl::FillFilter(const Collider2D& c, b2Filter& filter) const {
    filter.categoryBits = static_cast<uint16_t>(ClampLayer(c.gameObject().layer));
    filter.maskBits = 0xffff;
    filter.groupIndex = 0;
}

Affine2 PhysicsWorldImpl::RelativeAffine(const Collider2D& c, const BodyRecord& rec) const {
    const Transform& t = c.transform();
    const GameObject* bodyObject = ObjectOf(rec);
    if (&t.gameObject() == bodyObject || !bodyObject) {
        const Vec3 s = t.lossyScale();
        return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f};
    }
    const Vec2 o = t.TransformPoint(Vec2{0, 0});
    const Vec2 ex = t.TransformPoint(Vec2{1, 0}) - o;
    const Vec2 ey = t.TransformPoint(Vec2{0, 1}) - o;
    const Transform& bt = bodyObject->transform();
    const Vec2 bp = bt.position().xy();
    const float r = bt.rotation() * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    auto toBody = [&](Vec2 v) { return Vec2{cs * v.x + sn * v.y, -sn * v.x + cs * v.y}; };
    const Vec2 ax = toBody(ex), ay = toBody(ey), ot = toBody(o - bp);
    return {ax.x, ax.y, ay.x, ay.y, ot.x, ot.y};
}

void PhysicsWorldImpl::DestroyFixtures(Collider2D& c) {
    if (c.fixtures_.empty()) return;
    b2Body* body = c.attached_->body;
    for (b2Fixture* f : c.fixtures_)
        f->GetUserData().pointer = kDoomed;
    DestroyMarked(body, c.fixtures_.size());
    c.fixtures_.clear();
    c.fixtureKeys_.clear();
}

void PhysicsWorldImpl::DestroyMarked(b2Body* body, size_t count) {
    if (count == 0) return;
    // Destroying in list order keeps Box2D's search for each fixture short. (Its mass update
    // after each destroy is a quick walk: every fixture has density 0.)
    for (b2Fixture* f = body->GetFixtureList(); f;) {
        b2Fixture* next = f->GetNext();
        if (f->GetUserData().pointer == kDoomed) body->DestroyFixture(f);
        f = next;
    }
}

void PhysicsWorldImpl::Rebuild(Collider2D& c) {
    BodyRecord& rec = *c.attached_;
    b2Body* body = rec.body;
    const Affine2 xf = RelativeAffine(c, rec);
    shapes_.clear();
    ShapeBuilder builder(xf, shapes_);
    c.BuildShapes(builder);
    xf.Store(c.shapeXf_);
    c.syncedVersion_ = c.transform().version();
    c.builtLayer_ = c.gameObject().layer;

    // Keep fixtures whose shape is unchanged: growing a drawn outline then touches only
    // the pieces near its end, and their contacts survive.
    const size_t nOld = c.fixtures_.size(), nNew = shapes_.size();
    oldKeys_.clear();
    newKeys_.clear();
    for (size_t i = 0; i < nOld; ++i)
        oldKeys_.emplace_back(c.fixtureKeys_[i], static_cast<uint32_t>(i));
    for (size_t j = 0; j < nNew; ++j)
        newKeys_.emplace_back(shapes_[j].key, static_cast<uint32_t>(j));
    std::sort(oldKeys_.begin(), oldKeys_.end());
    std::sort(newKeys_.begin(), newKeys_.end());
    keepOld_.assign(nOld, 0);
    keepNew_.assign(nNew, 0);
    for (size_t i = 0, j = 0; i < nOld && j < nNew;) {
        if (oldKeys_[i].first < newKeys_[j].first) {
            ++i;
        } else if (newKeys_[j].first < oldKeys_[i].first) {
            ++j;
        } else {
            // Runs of equal keys (pieces in the same centimetre cell): match any to any.
            const uint64_t key = oldKeys_[i].first;
            size_t iEnd = i, jEnd = j;
            while (iEnd < nOld && oldKeys_[iEnd].first == key)
                ++iEnd;
            while (jEnd < nNew && newKeys_[jEnd].first == key)
                ++jEnd;
            for (size_t jj = j; jj < jEnd; ++jj) {
                const uint32_t nj = newKeys_[jj].second;
                for (size_t ii = i; ii < iEnd; ++ii) {
                    const uint32_t oi = oldKeys_[ii].second;
                    if (keepOld_[oi] || !shapes_[nj].SameShape(*c.fixtures_[oi]->GetShape()))
                        continue;
                    keepOld_[oi] = 1;
                    keepNew_[nj] = 1;
                    break;
                }
            }
            i = iEnd;
            j = jEnd;
        }
    }
    size_t doomed = 0;
    keptFixtures_.clear();
    keptKeys_.clear();
    for (size_t i = 0; i < nOld; ++i) {
        if (keepOld_[i]) {
            keptFixtures_.push_back(c.fixtures_[i]);
            keptKeys_.push_back(c.fixtureKeys_[i]);
        } else {
            c.fixtures_[i]->GetUserData().pointer = kDoomed;
            ++doomed;
        }
    }
    DestroyMarked(body, doomed);
    fixturesDestroyed += doomed;
    c.fixtures_.swap(keptFixtures_);
    c.fixtureKeys_.swap(keptKeys_);

    b2FixtureDef def;
    def.density = 0.0f;  // the mass is ours to set (see ApplyMass)
    def.friction = c.material_.friction;
    def.restitution = c.material_.bounciness;
    def.isSensor = c.isTrigger_;
    FillFilter(c, def.filter);
    def.userData.pointer = c.handle().Pack();
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2AABB created;
    bool any = false;
    for (size_t j = 0; j < nNew; ++j) {
        if (keepNew_[j]) continue;
        const ShapeDesc& s = shapes_[j];
        switch (s.kind) {
            case ShapeDesc::Circle:
                circle.m_p = s.v[0];
                circle.m_radius = s.radius;
                def.shape = &circle;
                break;
            case ShapeDesc::Polygon:
                polygon.Set(s.v, s.count);
                polygon.m_radius = s.radius;
                def.shape = &polygon;
                break;
            case ShapeDesc::Edge:
                edge.SetTwoSided(s.v[1], s.v[2]);
                edge.m_vertex0 = s.v[0];
                edge.m_vertex3 = s.v[3];
                edge.m_radius = s.radius;
                def.shape = &edge;
                break;
        }
        b2Fixture* f = body->CreateFixture(&def);
        ++fixturesCreated;
        c.fixtures_.push_back(f);
        c.fixtureKeys_.push_back(s.key);
        b2AABB box;
        def.shape->ComputeAABB(&box, body->GetTransform(), 0);
        if (any) {
            created.Combine(box);
        } else {
            created = box;
            any = true;
        }
    }
    if (doomed == 0 && !any) return;
    MarkMassDirty(rec);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    // Bodies asleep under a new static shape would not notice it until something woke them
    // (an awake moving body wakes what it touches by itself).
    if (any && body->GetType() == b2_staticBody) WakeOverlapping(created);
}

void PhysicsWorldImpl::WakeOverlapping(const b2AABB& box) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() != b2_staticBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } waker;
    world.QueryAABB(&waker, box);
}

void PhysicsWorldImpl::WakeAround(BodyRecord& rec) {
    b2AABB box;
    bool any = false;
    for (b2Fixture* f = rec.body->GetFixtureList(); f; f = f->GetNext()) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB b;
            f->GetShape()->ComputeAABB(&b, rec.body->GetTransform(), i);
            if (any) {
                box.Combine(b);
            } else {
                box = b;
                any = true;
            }
        }
    }
    if (any) WakeOverlapping(box);
}

void PhysicsWorldImpl::UpdateFixtureFlags(Collider2D& c) {
    if (!c.attached_) return;
    b2Filter filter;
    FillFilter(c, filter);
    c.builtLayer_ = c.gameObject().layer;
    bool sensorChanged = false;
    for (b2Fixture* f : c.fixtures_) {
        if (f->IsSensor() != c.isTrigger_) {
            f->SetSensor(c.isTrigger_);
            sensorChanged = true;
        }
        f->SetFriction(c.material_.friction);
        f->SetRestitution(c.material_.bounciness);
        const b2Filter& old = f->GetFilterData();
        if (old.categoryBits != filter.categoryBits) f->SetFilterData(filter);
    }
    // Contacts mix friction and restitution when they begin; refresh the existing ones.
    for (b2ContactEdge* e = c.attached_->body->GetContactList(); e; e = e->next) {
        b2Contact* contact = e->contact;
        const uint64_t me = c.handle().Pack();
        if (contact->GetFixtureA()->GetUserData().pointer == me ||
            contact->GetFixtureB()->GetUserData().pointer == me) {
            contact->ResetFriction();
            contact->ResetRestitution();
        }
    }
    if (sensorChanged && c.isTrigger_) WakeAround(*c.attached_);
}

void PhysicsWorldImpl::UpdateDensity(Collider2D& c) {
    if (c.attached_) MarkMassDirty(*c.attached_);
}

void PhysicsWorldImpl::RefilterAll() {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            f->Refilter();
    }
}

void PhysicsWorldImpl::ReattachSubtree(GameObject& root) {
    if (records_.empty()) return;
    writeOrderDirty_ = true;
    for (Collider2D* c : root.GetComponentsInChildren<Collider2D>(false)) {
        BodyRecord* rec = c->attached_;
        if (!rec) continue;
        Rigidbody2D* rb = c->gameObject().GetComponentInParent<Rigidbody2D>();
        const bool same = rb ? rec->rigidbody == rb->handle() : rec->isImplicitStatic();
        if (same) continue;
        DetachCollider(*c, false);
        AttachCollider(*c);
    }
}

// ----------------------------------------------------------------------------------------
// Joints

void PhysicsWorldImpl::CreateJoint(TargetJoint2D& j) {
    if (j.joint_) return;
    Rigidbody2D* rb = j.gameObject().GetComponent<Rigidbody2D>();
    if (!rb) {
        runtime.log().Error("TargetJoint2D on '" + j.gameObject().name +
                            "' needs a Rigidbody2D on the same object");
        return;
    }
    BodyRecord& rec = EnsureBody(*rb);
    Flush();  // the anchor is the centre of mass, which needs the shapes
    b2Body* body = rec.body;
    if (!j.anchorSet_) {
        j.anchor_ = FromB2(body->GetLocalCenter());
        j.anchorSet_ = true;
    }
    b2MouseJointDef def;
    def.bodyA = anchor;
    def.bodyB = body;
    def.target = body->GetWorldPoint(ToB2(j.anchor_));
    def.maxForce = j.maxForce_;
    b2LinearStiffness(def.stiffness, def.damping, j.frequency_, j.dampingRatio_, anchor, body);
    def.userData.pointer = j.handle().Pack();
    j.joint_ = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
    j.springMass_ = body->GetMass();
    j.springValid_ = true;
    if (j.targetSet_) {
        j.joint_->SetTarget(ToB2(j.target_));
    } else {
        j.target_ = FromB2(def.target);
    }
    if (std::find(joints_.begin(), joints_.end(), j.handle()) == joints_.end())
        joints_.push_back(j.handle());
}

void PhysicsWorldImpl::DestroyJoint(TargetJoint2D& j) {
    if (j.joint_) {
        world.DestroyJoint(j.joint_);
        j.joint_ = nullptr;
    }
    std::erase(joints_, j.handle());
}

void PhysicsWorldImpl::ForgetJoint(b2Joint* joint) {
    const uint64_t packed = joint->GetUserData().pointer;
    if (!packed) return;
    if (auto* j = static_cast<TargetJoint2D*>(runtime.Resolve(Handle::Unpack(packed)))) {
        if (j->joint_ == joint) j->joint_ = nullptr;
    }
}

void PhysicsWorldImpl::UpdateJointSpring(TargetJoint2D& j) {
    if (!j.joint_) return;
    const float mass = j.joint_->GetBodyB()->GetMass();
    if (mass == j.springMass_ && j.springValid_) return;  // settings changes clear the flag
    float stiffness = 0.0f, damping = 0.0f;
    b2LinearStiffness(stiffness, damping, j.frequency_, j.dampingRatio_, anchor,
                      j.joint_->GetBodyB());
    j.joint_->SetStiffness(stiffness);
    j.joint_->SetDamping(damping);
    j.springMass_ = mass;
    j.springValid_ = true;
}

// ----------------------------------------------------------------------------------------
// The step

void PhysicsWorldImpl::Step(float dt) {
    Flush();
    SyncBeforeStep(dt);
    Flush();
    for (size_t i = 0; i < joints_.size();) {
        auto* j = static_cast<TargetJoint2D*>(runtime.Resolve(joints_[i]));
        if (!j) {
            joints_.erase(joints_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The spring follows the body's current mass, which game code may change any time.
        UpdateJointSpring(*j);
        ++i;
    }
    begins_.clear();
    stepping_ = true;
    world.Step(dt, owner.velocityIterations, owner.positionIterations);
    stepping_ = false;
    SyncAfterStep();
    CollectContacts();
    DeliverEvents();
}

void PhysicsWorldImpl::SyncBeforeStep(float dt) {
    for (size_t r = 0; r < records_.size(); ++r) {
        BodyRecord& rec = *records_[r];
        GameObject* go = ObjectOf(rec);
        if (!go) continue;
        const Transform& t = go->transform();
        b2Body* body = rec.body;
        if (t.version() != rec.syncedVersion) {
            // Game code moved the object (or an ancestor): the body jumps there.
            rec.syncedVersion = t.version();
            const Vec2 p = t.position().xy();
            const float angle = t.rotation() * kDeg2Rad;
            if (!NearPosition(p, body->GetPosition()) || !NearAngle(angle, body->GetAngle())) {
                body->SetTransform(ToB2(p), angle);
                rec.writtenPos = ToB2(p);
                rec.writtenAngle = angle;
                if (rec.freezeAxes) UpdateFreeze(rec, true);
                if (body->GetType() == b2_staticBody) {
                    WakeAround(rec);
                } else {
                    body->SetAwake(true);
                }
            }
        }
        for (Collider2D* c : rec.colliders) {
            const Transform& ct = c->transform();
            if (ct.version() != c->syncedVersion_) {
                c->syncedVersion_ = ct.version();
                if (!c->dirty_ && !RelativeAffine(*c, rec).Near(c->shapeXf_)) MarkDirty(*c);
            }
            if (c->gameObject().layer != c->builtLayer_) UpdateFixtureFlags(*c);
        }
        Rigidbody2D* rb = RigidbodyOf(rec);
        if (!rb || !body->IsEnabled()) continue;
        const b2BodyType type = body->GetType();
        if (rec.hasMovePosition) {
            rec.hasMovePosition = false;
            if (type == b2_staticBody || rec.freezeAxes == 3) {
                body->SetTransform(rec.movePosition, body->GetAngle());
                if (rec.freezeAxes) UpdateFreeze(rec, true);
            } else if (dt > 0.0f) {
                rec.savedVelocity = body->GetLinearVelocity();
                rec.restoreVelocity = true;
                body->SetLinearVelocity((1.0f / dt) * (rec.movePosition - body->GetPosition()));
                body->SetAwake(true);
            }
        }
        if (rec.hasMoveRotation) {
            rec.hasMoveRotation = false;
            if (type == b2_staticBody) {
                body->SetTransform(body->GetPosition(), rec.moveAngle);
            } else if (dt > 0.0f && !rb->freezeRotation()) {
                rec.savedAngularVelocity = body->GetAngularVelocity();
                rec.restoreAngularVelocity = true;
                body->SetAngularVelocity((rec.moveAngle - body->GetAngle()) / dt);
                body->SetAwake(true);
            }
        }
        if (rb->freezeRotation() && body->GetAngularVelocity() != 0.0f) body->SetAngularVelocity(0);
        if (rec.freezeAxes) {
            b2Vec2 v = body->GetLinearVelocity();
            if (rec.freezeAxes & 1u) v.x = 0.0f;
            if (rec.freezeAxes & 2u) v.y = 0.0f;
            body->SetLinearVelocity(v);
        }
    }
}

void PhysicsWorldImpl::SortWriteOrder() {
    writeOrderDirty_ = false;
    writeOrder_.clear();
    for (auto& rec : records_) {
        if (rec->isImplicitStatic()) continue;
        if (GameObject* go = ObjectOf(*rec)) rec->depth = DepthOf(go->transform());
        writeOrder_.push_back(rec.get());
    }
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
}

void PhysicsWorldImpl::SyncAfterStep() {
    if (writeOrderDirty_) SortWriteOrder();
    for (BodyRecord* rec : writeOrder_) {
        b2Body* body = rec->body;
        if (rec->restoreVelocity) {
            rec->restoreVelocity = false;
            body->SetLinearVelocity(rec->savedVelocity);
        }
        if (rec->restoreAngularVelocity) {
            rec->restoreAngularVelocity = false;
            body->SetAngularVelocity(rec->savedAngularVelocity);
        }
        if (rec->freezeAxes && body->IsEnabled()) {
            // The pin is solved iteratively; take out what drift is left.
            b2Vec2 p = body->GetPosition();
            b2Vec2 v = body->GetLinearVelocity();
            if (rec->freezeAxes & 1u) p.x = rec->frozenPos.x, v.x = 0.0f;
            if (rec->freezeAxes & 2u) p.y = rec->frozenPos.y, v.y = 0.0f;
            if (p != body->GetPosition()) body->SetTransform(p, body->GetAngle());
            body->SetLinearVelocity(v);
        }
        GameObject* go = ObjectOf(*rec);
        if (!go) continue;
        Transform& t = go->transform();
        const b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        // An ancestor written earlier in this loop changes the version too: put the body's
        // own pose back so that children keep their simulated pose.
        if (p == rec->writtenPos && angle == rec->writtenAngle && t.version() == rec->syncedVersion)
            continue;
        t.SetPose2D(FromB2(p), angle * kRad2Deg);
        rec->writtenPos = p;
        rec->writtenAngle = angle;
        rec->syncedVersion = t.version();
        for (Collider2D* c : rec->colliders)
            c->syncedVersion_ = c->transform().version();
    }
}

// ----------------------------------------------------------------------------------------
// Contacts

void PhysicsWorldImpl::RecordBegin(b2Contact* contact) {
    // Box2D ends every contact it began (when shapes part, and when fixtures, bodies or
    // their pairing go away), so this list is exactly the touching contacts.
    touching_.push_back(contact);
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

    events_.clear();
    pointsA_.clear();
    nextPairs_.clear();
    size_t i = 0, j = 0;
    const size_t n = current_.size(), m = pairs_.size();
    while (i < n || j < m) {
        if (i < n && (j >= m || current_[i].key < pairs_[j])) {
            size_t end = i + 1;
            while (end < n && current_[end].key == current_[i].key)
                ++end;
            Event ev = MakeEvent(EventKind::Enter, current_[i].key);
            FillPoints(&current_[i], &current_[end], ev);
            for (const BeginRecord& b : begins_) {
                if (b.a == ev.key.a && b.b == ev.key.b) {
                    ev.relativeVelocity = b.relativeVelocity;
                    break;
                }
            }
            events_.push_back(ev);
            nextPairs_.push_back(ev.key);
            i = end;
        } else if (j < m && (i >= n || pairs_[j] < current_[i].key)) {
            events_.push_back(MakeEvent(EventKind::Exit, pairs_[j]));
            ++j;
        } else {
            size_t end = i + 1;
            while (end < n && current_[end].key == current_[i].key)
                ++end;
            Event ev = MakeEvent(EventKind::Stay, current_[i].key);
            FillPoints(&current_[i], &current_[end], ev);
            events_.push_back(ev);
            nextPairs_.push_back(ev.key);
            i = end;
            ++j;
        }
    }
    pairs_.swap(nextPairs_);
}

void PhysicsWorldImpl::FillPoints(const CurrentContact* first, const CurrentContact* last,
                                  Event& ev) {
    ev.pointStart = static_cast<uint32_t>(pointsA_.size());
    if (ev.key.trigger) return;
    bool haveVelocity = false;
    for (const CurrentContact* cc = first; cc != last; ++cc) {
        b2Contact* contact = cc->contact;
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
    // Exits first, so that leaving one zone and entering the next in the same step ends
    // inside the new one; stays last.
    for (EventKind kind : {EventKind::Exit, EventKind::Enter, EventKind::Stay}) {
        for (size_t e = 0; e < events_.size(); ++e) {
            if (events_[e].kind != kind) continue;
            const Event ev = events_[e];
            const ContactPoint2D* pa = ev.pointCount ? &pointsA_[ev.pointStart] : nullptr;
            Deliver(kind, ev.key, ev.key.a, ev.key.b, pa, ev.pointCount, ev.relativeVelocity);
            if (!pa) {
                Deliver(kind, ev.key, ev.key.b, ev.key.a, nullptr, 0, -ev.relativeVelocity);
                continue;
            }
            // The other side sees the same points with the normals turned round.
            flipped_.assign(pa, pa + ev.pointCount);
            for (ContactPoint2D& cp : flipped_)
                cp.normal = -cp.normal;
            Deliver(kind, ev.key, ev.key.b, ev.key.a, flipped_.data(), ev.pointCount,
                    -ev.relativeVelocity);
        }
    }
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
    if (kind != EventKind::Exit && !HasPair(key)) return;
    GameObject* go = nullptr;
    GameObject* bodyGo = nullptr;
    bool goActive = false, bodyActive = false;
    Collision2D col;
    // What the call-backs are told, worked out again only after a handler changed things.
    auto describe = [&] {
        go = &ownC->gameObject();
        Rigidbody2D* ownBody = ownC->attachedRigidbody();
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
    // Every component of the collider's object, then of its body's object: a snapshot, as
    // handlers may add or destroy components. Nested deliveries stack on top of it.
    const size_t base = targets_.size();
    for (const auto& comp : go->components())
        targets_.push_back(comp->handle());
    if (bodyGo) {
        for (const auto& comp : bodyGo->components())
            targets_.push_back(comp->handle());
    }
    const size_t end = targets_.size();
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
        if (key.trigger) {
            switch (kind) {
                case EventKind::Enter:
                    comp->OnTriggerEnter2D(*otherC);
                    break;
                case EventKind::Stay:
                    comp->OnTriggerStay2D(*otherC);
                    break;
                case EventKind::Exit:
                    comp->OnTriggerExit2D(*otherC);
                    break;
            }
        } else {
            switch (kind) {
                case EventKind::Enter:
                    comp->OnCollisionEnter2D(col);
                    break;
                case EventKind::Stay:
                    comp->OnCollisionStay2D(col);
                    break;
                case EventKind::Exit:
                    comp->OnCollisionExit2D(col);
                    break;
            }
        }
    }
    targets_.resize(base);
}

}  // namespace qb
