// Colliders as Box2D fixtures: attaching to the right body, rebuilding shapes that changed,
// filters and flags.
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb {

namespace {

// Keeps each attached collider's Box2D fixtures in step with it, on the body of the nearest
// rigidbody at or above its object, or on an implicit static body when there is none. Attaching
// and changing a collider only queue its handle; a flush later builds the shapes, matches them
// against the fixtures already there and touches just the difference. Live fixtures carry the
// collider's packed handle as user data, which is how contact tracking knows whose they are.
// Detaching and rebuilding mark unwanted fixtures first, then destroy them in one walk over the
// body. Fixture changes need an unlocked world, and masses are applied after the shapes.
constexpr uintptr_t kDoomed = 0;  // fixture user data of fixtures about to be destroyed

// Anything outside 0 to kCount - 1 falls back to layer 0, so both -1 and kCount give 0.
int ClampLayer(int layer) {
    return layer >= 0 && layer < Layers::kCount ? layer : 0;
}

}  // namespace

// The tolerance grows with the value: about 0.000001 near 0, and about 0.0001 for a translation of
// 100, where float steps are coarser. The array is read in the order a, b, c, d, tx, ty.
bool Affine2::Near(const float o[6]) const {
    const float v[6] = {a, b, c, d, tx, ty};
    for (int i = 0; i < 6; ++i) {
        if (std::fabs(v[i] - o[i]) > 1e-6f * (1.0f + std::fabs(v[i]))) return false;
    }
    return true;
}

// Implicit static records are keyed by the collider's own object, so several colliders on one
// object without a rigidbody share one body.
BodyRecord* PhysicsWorldImpl::RecordFor(Collider2D& c) {
    GameObject& go = c.gameObject();
    if (Rigidbody2D* rb = go.GetComponentInParent<Rigidbody2D>()) return &EnsureBody(*rb);
    auto it = staticRecords_.find(go.handle());
    if (it != staticRecords_.end()) return it->second;
    BodyRecord& rec = CreateRecord(go, {}, b2_staticBody);
    staticRecords_[go.handle()] = &rec;
    return &rec;
}

// No fixture exists when this returns; the collider is only queued, and a flush builds it.
// attached_ has to be set before MarkDirty, which ignores colliders without a record.
void PhysicsWorldImpl::AttachCollider(Collider2D& c) {
    if (c.attached_) return;
    BodyRecord* rec = RecordFor(c);
    c.transform().SetWatched(true);
    c.attached_ = rec;
    rec->colliders.push_back(&c);
    c.builtLayer_ = c.gameObject().layer;
    // MarkDirty queues the handle only when this flag is clear.
    c.dirty_ = false;
    MarkDirty(c);
}

void PhysicsWorldImpl::RemoveColliderFromRecord(BodyRecord& rec, Collider2D* collider) {
    auto it = std::find(rec.colliders.begin(), rec.colliders.end(), collider);
    if (it != rec.colliders.end()) rec.colliders.erase(it);
}

// With deliverExits false the collider's pairs stay in pairs_, and the next regrouping settles
// them: a pair that touches again carries on as a stay, one that does not gets its exit then.
void PhysicsWorldImpl::DetachCollider(Collider2D& c, bool deliverExits) {
    BodyRecord* rec = c.attached_;
    if (!rec) return;
    // A delivery in progress compares this counter to learn that its pointers and pairs must be
    // checked again.
    ++mutations_;
    const uint64_t me = c.handle().Pack();
    std::vector<PairKey> ended;
    contactsChanged_ = true;
    if (deliverExits) {
        for (const PairKey& k : pairs_) {
            if (k.a == me || k.b == me) ended.push_back(k);
        }
        // Erasing keeps the remaining pairs in order, which the binary search in HasPair relies
        // on.
        std::erase_if(pairs_, [me](const PairKey& k) { return k.a == me || k.b == me; });
    }
    // Must come before attached_ is cleared, as the body is reached through it.
    DestroyFixtures(c);
    RemoveColliderFromRecord(*rec, &c);
    c.attached_ = nullptr;
    c.dirty_ = false;
    // An implicit static record lives only as long as it has colliders. After DestroyRecord, rec
    // must not be used.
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
    // Works from the local list of keys alone, since c and its record may be gone after the first
    // handler.
    for (const PairKey& k : ended)
        DeliverExitNow(k);
}

// A set dirty_ means the handle is already queued, so repeated changes before a flush cost one
// entry and one rebuild.
void PhysicsWorldImpl::MarkDirty(Collider2D& c) {
    if (!c.attached_) return;
    if (!c.dirty_) {
        c.dirty_ = true;
        dirtyColliders_.push_back(c.handle());
    }
    pendingWork_ = true;
}

void PhysicsWorldImpl::FlushSlow() {
    // Box2D does not allow fixtures to be created or destroyed while the world is locked, as it is
    // during a step.
    assert(!world.IsLocked());
    pendingWork_ = false;
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        auto* c = static_cast<Collider2D*>(runtime.Resolve(dirtyColliders_[i]));
        // Entries can be stale: the collider may be destroyed, already rebuilt by FlushCollider,
        // or queued twice by a detach and a new attach.
        if (!c || !c->dirty_) continue;
        c->dirty_ = false;
        if (c->attached_) Rebuild(*c);
    }
    dirtyColliders_.clear();
    // Done after all the shapes, because rebuilds mark masses dirty; a body with ten changed
    // colliders is worked out once.
    for (auto& rec : records_) {
        if (rec->massDirty) ApplyMass(*rec);
    }
}

// Rebuilds just the dirty colliders on the given layers and packs the others to the front of the
// list. With A, B, C queued and only B on a wanted layer, A stays in slot 0, C moves to slot 1 and
// the list shrinks to 2.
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

// The category holds the layer's number, not a bit: layer 3 is stored as 3. Box2D's default
// category and mask test would read that as two bits and would refuse layer 0 altogether, so
// pairing has to be decided by code that reads it as a number.
void PhysicsWorldImpl::FillFilter(const Collider2D& c, b2Filter& filter) const {
    filter.categoryBits = static_cast<uint16_t>(ClampLayer(c.gameObject().layer));
    filter.maskBits = 0xffff;
    filter.groupIndex = 0;
}

// Maps collider space to body space; a, b is the image of the x axis and c, d that of the y axis.
// On the body's own object only scale is left, as the body itself carries position and rotation.
Affine2 PhysicsWorldImpl::RelativeAffine(const Collider2D& c, const BodyRecord& rec) const {
    const Transform& t = c.transform();
    const GameObject* bodyObject = ObjectOf(rec);
    if (&t.gameObject() == bodyObject || !bodyObject) {
        const Vec3 s = t.lossyScale();
        return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f};
    }
    // Transforming the origin and both unit points captures rotation, scale and skew from the
    // whole parent chain.
    const Vec2 o = t.TransformPoint(Vec2{0, 0});
    const Vec2 ex = t.TransformPoint(Vec2{1, 0}) - o;
    const Vec2 ey = t.TransformPoint(Vec2{0, 1}) - o;
    const Transform& bt = bodyObject->transform();
    const Vec2 bp = bt.position().xy();
    const float r = bt.rotation() * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // Turns by minus the body's angle. With the body at (2, 0) turned 90 degrees and the collider
    // at (2, 3), the offset (0, 3) becomes (3, 0).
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
        // Read before the destroy, which frees f.
        b2Fixture* next = f->GetNext();
        if (f->GetUserData().pointer == kDoomed) body->DestroyFixture(f);
        f = next;
    }
}

// The two halves share shapes_, keepNew_ and rebuildDoomed_, so no other collider may be rebuilt
// between them.
void PhysicsWorldImpl::Rebuild(Collider2D& c) {
    RebuildKeep(c);
    RebuildCreate(c);
}

// Builds the wanted shapes, pairs them with existing fixtures by key and destroys the fixtures
// left over. It also records the transform, version and layer used.
void PhysicsWorldImpl::RebuildKeep(Collider2D& c) {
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
    // Walks both sorted lists together. Old keys 5, 7 and new keys 5, 9 compare shapes at 5, then
    // pass over 7, whose fixture is destroyed; 9 stays unmatched and is created later.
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
                    // An equal key only makes a candidate; the shapes must match too. An old
                    // fixture can be claimed once, so two identical new shapes need two old
                    // fixtures.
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
    // Fixtures and keys are filtered together, since index i must mean the same piece in both
    // vectors.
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
    // The swap drops the pointers to destroyed fixtures from the collider; they sit unread in the
    // scratch vector until the next rebuild clears it.
    c.fixtures_.swap(keptFixtures_);
    c.fixtureKeys_.swap(keptKeys_);
    rebuildDoomed_ = doomed;
}

void PhysicsWorldImpl::RebuildCreate(Collider2D& c) {
    BodyRecord& rec = *c.attached_;
    b2Body* body = rec.body;
    const size_t nNew = shapes_.size();
    const size_t doomed = rebuildDoomed_;
    b2FixtureDef def;
    def.density = 0.0f;  // the mass is ours to set (see ApplyMass)
    def.friction = c.material_.friction;
    def.restitution = c.material_.bounciness;
    def.isSensor = c.isTrigger_;
    FillFilter(c, def.filter);
    def.userData.pointer = c.handle().Pack();
    // CreateFixture clones the shape it is given, so these three can be filled again for each
    // piece.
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
        // Child 0 is the whole shape here, as circles, polygons and edges have just one child.
        def.shape->ComputeAABB(&box, body->GetTransform(), 0);
        if (any) {
            created.Combine(box);
        } else {
            created = box;
            any = true;
        }
    }
    // With every fixture kept and none added, mass and sleep state are left alone.
    if (doomed == 0 && !any) return;
    MarkMassDirty(rec);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    // Bodies asleep under a new static shape would not notice it until something woke them
    // (an awake moving body wakes what it touches by itself).
    if (any && body->GetType() == b2_staticBody) WakeOverlapping(created);
}

// The query tests the broad phase's enlarged boxes, so it can also wake bodies that are near
// without touching.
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

// Takes in all fixtures of the body, not one collider's, and every child of each shape. A body
// without fixtures wakes nothing.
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

// Changes fixtures in place rather than rebuilding them, for settings that leave the shape alone.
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
            contactsChanged_ = true;  // its pairs turn between trigger and solid
        }
        f->SetFriction(c.material_.friction);
        f->SetRestitution(c.material_.bounciness);
        const b2Filter& old = f->GetFilterData();
        // Comparing the category is enough, as FillFilter gives every fixture the same mask and
        // group. Setting a filter makes Box2D reconsider the fixture's contacts, so unchanged ones
        // are skipped.
        if (old.categoryBits != filter.categoryBits) f->SetFilterData(filter);
    }
    // Contacts mix friction and restitution when they begin; refresh the existing ones.
    for (b2ContactEdge* e = c.attached_->body->GetContactList(); e; e = e->next) {
        b2Contact* contact = e->contact;
        const uint64_t me = c.handle().Pack();
        // The list covers the whole body, so contacts of its other colliders are passed over.
        if (contact->GetFixtureA()->GetUserData().pointer == me ||
            contact->GetFixtureB()->GetUserData().pointer == me) {
            contact->ResetFriction();
            contact->ResetRestitution();
        }
    }
    // A solid that turns into a trigger stops holding things up, and bodies asleep on it would
    // otherwise hang there.
    if (sensorChanged && c.isTrigger_) WakeAround(*c.attached_);
}

// Fixtures have density 0, so a new density needs no rebuild, just the mass worked out again.
void PhysicsWorldImpl::UpdateDensity(Collider2D& c) {
    if (c.attached_) MarkMassDirty(*c.attached_);
}

// Makes Box2D ask again which fixtures may collide, for when that answer changed without any
// change to the fixtures.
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
        // Under a rigidbody, the record must belong to that very one; without one, any implicit
        // static record is still right.
        const bool same = rb ? rec->rigidbody == rb->handle() : rec->isImplicitStatic();
        if (same) continue;
        // Exits are held back, so no handlers run inside this loop and the collected pointers are
        // not put at risk by them.
        DetachCollider(*c, false);
        AttachCollider(*c);
    }
}

}  // namespace qb
