/*
 * Ties a collider component to the physics world: enabling attaches it, disabling detaches it, and
 * attached_ tells the two states apart. Setters store their value first and tell the world only
 * while attached. Size and offset changes mark the shapes for rebuilding, while trigger, material
 * and density changes have world updates of their own. Reads that need the shapes flush this
 * collider first, so they see changes made since the last step.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb {

const std::string& Collision2D::tag() const {
    // Static, so the returned reference stays valid when there is no collider to take a tag from.
    static const std::string none;
    return collider ? collider->gameObject().tag : none;
}

Collider2D::~Collider2D() {
    // OnDisable normally detached the collider; this only guards odd tear-down orders.
    if (attached_) attached_->world->DetachCollider(*this, false);
}

void Collider2D::OnEnable() {
    PhysicsWorld::Get(runtime()).impl().AttachCollider(*this);
}

// Find may give null, and then there is no world left to detach from.
void Collider2D::OnDisable() {
    // Nothing may touch this collider after the call: exit handlers may destroy it.
    if (PhysicsWorld* w = PhysicsWorld::Find(runtime())) w->impl().DetachCollider(*this, true);
}

void Collider2D::ShapeChanged() {
    if (attached_) attached_->world->MarkDirty(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (attached_) attached_->world->UpdateFixtureFlags(*this);
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    if (material == material_) return;
    material_ = material;
    if (attached_) attached_->world->UpdateFixtureFlags(*this);
}

void Collider2D::SetDensity(float density) {
    density = std::isfinite(density) ? std::max(0.0f, density) : 0.0f;
    if (density == density_) return;
    density_ = density;
    if (attached_) attached_->world->UpdateDensity(*this);
}

// While attached, the world's record decides. Otherwise the nearest body up the hierarchy is
// looked up.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (attached_) return attached_->world->RigidbodyOf(*attached_);
    return gameObject().GetComponentInParent<Rigidbody2D>();
}

const std::string& Collider2D::tag() const {
    return gameObject().tag;
}

Bounds2D Collider2D::bounds() const {
    Bounds2D out;
    out.center = transform().position().xy();
    if (!attached_) return out;
    // The flush may rebuild the fixtures, so it needs a non-const collider and must come before
    // fixtures_ is read.
    attached_->world->FlushCollider(const_cast<Collider2D&>(*this));
    b2AABB box;
    bool any = false;
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        for (int i = 0; i < shape->GetChildCount(); ++i) {
            b2AABB b;
            shape->ComputeAABB(&b, f->GetBody()->GetTransform(), i);
            // The first box is copied rather than combined, since a fresh b2AABB holds no defined
            // values. Boxes spanning x 0 to 1 and x 3 to 4 give centre 2 and width 4.
            if (any) {
                box.Combine(b);
            } else {
                box = b;
                any = true;
            }
        }
    }
    if (!any) return out;
    out.center = FromB2(box.GetCenter());
    out.size = FromB2(box.upperBound - box.lowerBound);
    return out;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (!attached_) return false;
    attached_->world->FlushCollider(const_cast<Collider2D&>(*this));
    const b2Vec2 p = ToB2(point);
    for (const b2Fixture* f : fixtures_) {
        if (f->TestPoint(p)) return true;
    }
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (!attached_) return false;
    // Looks the pair up by packed handles and flushes nothing, so a shape changed since the step
    // does not alter the answer.
    return attached_->world->IsTouching(handle().Pack(), other.handle().Pack());
}

bool Collider2D::IsTouchingLayers(LayerMask layers) const {
    if (!attached_) return false;
    return attached_->world->IsTouchingLayers(handle().Pack(), layers);
}

int Collider2D::shapeCount() const {
    if (!attached_) return 0;
    attached_->world->FlushCollider(const_cast<Collider2D&>(*this));
    return static_cast<int>(fixtures_.size());
}

}  // namespace qb
