/*
 * Keeps each object's pose relative to its parent and works out world values on demand by walking
 * up the parents, with nothing cached. Setters store local values and then call Touch, which
 * stamps a new version and passes the change down to watched descendants. That descent relies on
 * the per-subtree watched counts, which SetWatched and SetParent keep in step with the tree.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace qb {

namespace {
uint64_t g_transformClock = 0;  // one counter for all, so versions never repeat
}

void Transform::Touch() {
    version_ = ++g_transformClock;
    // Without a watcher the note stays unset, so a later change asks again.
    if (watched_ && !changeNoted_) {
        if (TransformWatcher* watcher = owner_.runtime().transformWatcher())
            changeNoted_ = watcher->OnWatchedTransformChanged(*this);
    }
    for (Transform* c : children_) {
        if (c->watchedInSubtree_ > 0) c->Touch();
    }
}

void Transform::SetWatched(bool watched) {
    // A repeated call must not count this transform twice in its ancestors.
    if (watched == watched_) return;
    watched_ = watched;
    AddWatched(watched ? 1 : -1);
}

void Transform::AddWatched(int delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->watchedInSubtree_ += delta;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

// Scales, rotates, then moves, and hands the result up as a point local to the parent. With scale
// 2, no rotation and position (5, 0), local (1, 0) becomes (7, 0).
Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    const Vec2 rotated = Rotate(scaled, localRotation_);
    const Vec3 inParent{rotated.x + localPosition_.x, rotated.y + localPosition_.y,
                        local.z * localScale_.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes the steps of TransformPoint in reverse, outermost ancestor first. An axis with zero scale
// cannot be inverted and gives 0 instead of infinity.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vec2 rel{inParent.x - localPosition_.x, inParent.y - localPosition_.y};
    const Vec2 unrotated = Rotate(rel, -localRotation_);
    // Most scales are 1, which divides exactly into every value: the division is left out.
    auto safeDiv = [](float v, float s) { return s == 1.0f ? v : s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(inParent.z - localPosition_.z, localScale_.z)};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetPose2D(Vec2 p, float degrees) {
    if (parent_) {
        // x and y of the inverse do not depend on z, and keeping the local z keeps the world z.
        const Vec3 local = parent_->InverseTransformPoint(Vec3(p, 0.0f));
        localPosition_.x = local.x;
        localPosition_.y = local.y;
        localRotation_ = degrees - parent_->rotation();
    } else {
        localPosition_.x = p.x;
        localPosition_.y = p.y;
        localRotation_ = degrees;
    }
    Touch();
}

// Plain sum of the angles up the tree, not wrapped: 350 under a parent at 20 gives 370.
float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
    localRotation_ = parent_ ? degrees - parent_->rotation() : degrees;
    Touch();
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        // A cycle would detach the subtree from the scene and loop every walk up the tree.
        owner_.runtime().log().Error(
            "SetParent: '" + owner_.name + "' cannot go under '" + newParent->owner_.name +
            "', which is " + (newParent == this ? "itself" : "inside it") +
            "; it stays where it is. Pick a parent outside its subtree, or move that " +
            "object out of it first.");
        return;
    }
    // World values are read while the old parent is still set; afterwards they would be measured
    // against the new one.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) {
        std::erase(parent_->children_, this);
        // The whole subtree's count leaves the old ancestors here and joins the new ones below;
        // otherwise Touch would skip watched transforms or descend for none.
        if (watchedInSubtree_ > 0) parent_->AddWatched(-watchedInSubtree_);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (watchedInSubtree_ > 0) parent_->AddWatched(watchedInSubtree_);
    }
    if (worldPositionStays) {
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent of scale 4 gives local 0.5; where the parent's scale is 0,
        // the world scale is kept as the local one.
        auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        localRotation_ = parent_ ? worldRot - parent_->rotation() : worldRot;
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    }
    Touch();
    owner_.OnParentChanged();
}

// A root reports 0, the same as a first child.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after the removal, so the size is one less: moving A of A, B, C to 5 gives 2, hence
    // B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Starts at this transform, so it counts as its own child; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

// Looks at direct children only and returns the first with exactly this name, or null.
Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_) {
        if (c->gameObject().name == childName) return c;
    }
    return nullptr;
}

}  // namespace qb
