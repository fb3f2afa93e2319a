/*
 * Answers point, circle and ray queries on the current physics world and edits its gravity and
 * layer matrix. A query first flushes pending shape changes on the layers it looks at, then lets
 * Box2D propose fixtures to a call-back. The call-back filters them by trigger setting and layer
 * and folds the fixtures of one collider into a single result. Overlaps come back lowest z first
 * and ray hits nearest first; the single-result functions take the front of the full list.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb {

namespace {

constexpr float kLongestRay = 1e5f;  // "infinite" rays, far beyond any level

// Queries see shapes changed earlier in the frame, on the layers they look at.
PhysicsWorldImpl& World(LayerMask mask) {
    PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
    w.FlushLayers(mask);
    return w;
}

// Writes out only when it returns true. The layer is that of the collider's own object, which can
// differ from the layer of the body it belongs to.
bool Accept(const PhysicsWorldImpl& w, const b2Fixture* f, LayerMask mask, Collider2D*& out) {
    if (f->IsSensor() && !w.owner.queriesHitTriggers) return false;
    Collider2D* c = w.ColliderOf(f);
    if (!c || !mask.Contains(c->gameObject().layer)) return false;
    out = c;
    return true;
}

// A collider can be built from several fixtures, and each may be reported; callers want the
// collider once.
void AddUnique(std::vector<Collider2D*>& out, Collider2D* c) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

// Lowest z first, as seen by a camera looking down +z; ties keep the query's order.
void SortByDepth(std::vector<Collider2D*>& cs) {
    std::stable_sort(cs.begin(), cs.end(), [](Collider2D* a, Collider2D* b) {
        return a->transform().position().z < b->transform().position().z;
    });
}

std::vector<Collider2D*> PointQuery(PhysicsWorldImpl& w, Vec2 point, LayerMask mask) {
    struct Query : b2QueryCallback {
        PhysicsWorldImpl* w;
        b2Vec2 p;
        LayerMask mask;
        std::vector<Collider2D*> out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = nullptr;
            if (Accept(*w, f, mask, c) && f->TestPoint(p)) AddUnique(out, c);
            // True means go on; false would end the query at this fixture.
            return true;
        }
    } q;
    q.w = &w;
    q.p = ToB2(point);
    q.mask = mask;
    b2AABB box;
    // The tiny margin only widens the broad-phase search; TestPoint above still decides on the
    // exact point.
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    w.world.QueryAABB(&q, box);
    SortByDepth(q.out);
    // q.out is a member, not a local of its own, so without the move it would be copied.
    return std::move(q.out);
}

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
    const auto all = OverlapPointAll(point, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, LayerMask mask) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return {};
    return PointQuery(World(mask), point, mask);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, LayerMask mask) {
    const auto all = OverlapCircleAll(center, radius, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)) return {};
    PhysicsWorldImpl& w = World(mask);
    struct Query : b2QueryCallback {
        PhysicsWorldImpl* w;
        b2CircleShape circle;
        b2Transform identity;
        LayerMask mask;
        std::vector<Collider2D*> out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = nullptr;
            if (!Accept(*w, f, mask, c)) return true;
            const b2Shape* shape = f->GetShape();
            for (int i = 0; i < shape->GetChildCount(); ++i) {
                // The circle's centre is already in world space, hence the identity transform on
                // its side; the fixture's shape needs its body's transform. One overlapping child
                // is enough, so the loop stops there.
                if (b2TestOverlap(&circle, 0, shape, i, identity, f->GetBody()->GetTransform())) {
                    AddUnique(out, c);
                    break;
                }
            }
            return true;
        }
    } q;
    q.w = &w;
    q.circle.m_p = ToB2(center);
    // A negative radius counts as 0, which makes the circle a point.
    q.circle.m_radius = std::max(0.0f, radius);
    q.identity.SetIdentity();
    q.mask = mask;
    b2AABB box;
    const float r = q.circle.m_radius + 1e-4f;
    box.lowerBound = q.circle.m_p - b2Vec2(r, r);
    box.upperBound = q.circle.m_p + b2Vec2(r, r);
    w.world.QueryAABB(&q, box);
    SortByDepth(q.out);
    return std::move(q.out);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    const auto all = RaycastAll(origin, direction, distance, mask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return hits;
    PhysicsWorldImpl& w = World(mask);
    const float len = direction.Length();
    // Colliders around the origin count as hits at distance 0 (a zero direction is only that).
    for (Collider2D* c : PointQuery(w, origin, mask)) {
        // Distance and fraction keep their default 0, which puts these hits first in the final
        // sort.
        RaycastHit2D h;
        h.collider = c;
        h.point = origin;
        h.normal = len > 0.0f ? -(direction / len) : Vec2{};
        hits.push_back(h);
    }
    // Written as a negation so that a NaN length stops here too. The origin hits found so far are
    // still returned.
    if (!(len > 0.0f) || !std::isfinite(len)) return hits;
    const Vec2 dir = direction / len;
    // The end point must be finite, so the default infinite distance becomes 1e5. Fractions are
    // relative to this capped length: a hit 50 units away then has fraction 0.0005.
    const float maxDistance =
        std::isfinite(distance) ? std::min(distance, kLongestRay) : kLongestRay;
    // With a zero or negative distance only the origin hits remain; Box2D asserts on a ray of zero
    // length.
    if (!(maxDistance > 0.0f)) return hits;
    struct Ray : b2RayCastCallback {
        PhysicsWorldImpl* w;
        LayerMask mask;
        std::vector<RaycastHit2D>* hits;
        float length;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider2D* c = nullptr;
            if (!Accept(*w, f, mask, c)) return -1.0f;  // ignore and go on
            // Fixtures arrive in no fixed order, so a collider met again keeps the smaller
            // fraction: 0.6 followed by 0.4 ends as 0.4, with that point and normal. A collider
            // around the origin already has fraction 0, which nothing can undercut.
            for (RaycastHit2D& h : *hits) {
                if (h.collider != c) continue;
                if (fraction < h.fraction) {
                    h.point = FromB2(point), h.normal = FromB2(normal), h.fraction = fraction;
                    h.distance = fraction * length;
                }
                return 1.0f;
            }
            RaycastHit2D h;
            h.collider = c;
            h.point = FromB2(point);
            h.normal = FromB2(normal);
            h.fraction = fraction;
            h.distance = fraction * length;
            hits->push_back(h);
            // Returning the fraction instead would clip the ray here and lose the hits behind it.
            return 1.0f;  // keep going: every hit is wanted
        }
    } ray;
    ray.w = &w;
    ray.mask = mask;
    ray.hits = &hits;
    ray.length = maxDistance;
    w.world.RayCast(&ray, ToB2(origin), ToB2(origin + dir * maxDistance));
    // Stable, so the colliders around the origin, all at fraction 0, stay ordered lowest z first.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.fraction < b.fraction;
    });
    return hits;
}

Vec2 Physics2D::gravity() {
    return PhysicsWorld::Get().gravity();
}

void Physics2D::SetGravity(Vec2 g) {
    PhysicsWorld::Get().SetGravity(g);
}

bool Physics2D::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool on) {
    PhysicsWorld::Get().queriesHitTriggers = on;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Also keeps the shifts below in range, since shifting a 32-bit value by 32 or more is
    // undefined.
    if (layerA < 0 || layerA >= Layers::kCount || layerB < 0 || layerB >= Layers::kCount) return;
    PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
    // Both rows change together to keep the matrix symmetric: ignoring layers 3 and 8 clears bit 8
    // of row 3 and bit 3 of row 8. With equal layers both writes hit the same bit.
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        w.layerMasks[layerA] &= ~bitB;
        w.layerMasks[layerB] &= ~bitA;
    } else {
        w.layerMasks[layerA] |= bitB;
        w.layerMasks[layerB] |= bitA;
    }
    // Comes after both rows are written, so refiltering works from the finished matrix.
    w.RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (layerA < 0 || layerA >= Layers::kCount || layerB < 0 || layerB >= Layers::kCount)
        return false;
    // One row is enough, because IgnoreLayerCollision writes both. A set bit means the layers
    // collide, hence the negation.
    return !((PhysicsWorld::Get().impl().layerMasks[layerA] >> layerB) & 1u);
}

LayerMask Physics2D::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer >= Layers::kCount) return {};
    return LayerMask(PhysicsWorld::Get().impl().layerMasks[layer]);
}

}  // namespace qb
