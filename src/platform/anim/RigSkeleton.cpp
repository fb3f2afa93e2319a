/*
 * Keeps one pose entry per rig part, index for index with the rig data's part list, and turns
 * parent-relative values into rig-space ones. The composed values stay stale until UpdateWorld
 * runs after a change.
 */
#include "platform/anim/RigSkeleton.h"

namespace qb {

RigSkeleton::RigSkeleton(std::shared_ptr<const RigData> data) : data_(std::move(data)) {
    if (data_) parts_.resize(data_->parts().size());
    SetToSetupPose();
    UpdateWorld();
}

void RigSkeleton::SetToSetupPose() {
    if (!data_) return;
    const auto& setup = data_->parts();
    for (size_t i = 0; i < parts_.size(); ++i) {
        RigPartPose& p = parts_[i];
        p.x = setup[i].x;
        p.y = setup[i].y;
        p.rotation = setup[i].rotation;
        p.scaleX = 1;
        p.scaleY = 1;
        p.alpha = 1;
        p.sprite = setup[i].sprite;
    }
}

void RigSkeleton::UpdateWorld() {
    if (!data_) return;
    const auto& setup = data_->parts();
    // This order must put each parent before its children, because a child reads its parent's
    // freshly composed values.
    for (int i : data_->evaluationOrder()) {
        RigPartPose& p = parts_[i];
        const int parent = setup[i].parent;
        if (parent < 0) {
            p.worldPosition = {p.x, p.y};
            p.worldRotation = p.rotation;
            p.worldScale = {p.scaleX, p.scaleY};
            continue;
        }
        const RigPartPose& q = parts_[parent];
        // Scale, then turn, then shift: a parent at (10, 0) with scale 2 and a half turn takes a
        // child's (3, 0) to (6, 0), (-6, 0) and finally (4, 0).
        const Vec2 scaled{p.x * q.worldScale.x, p.y * q.worldScale.y};
        p.worldPosition = q.worldPosition + Rotate(scaled, q.worldRotation);
        p.worldRotation = q.worldRotation + p.rotation;
        p.worldScale = {q.worldScale.x * p.scaleX, q.worldScale.y * p.scaleY};
    }
}

RigPartPose* RigSkeleton::FindPart(const std::string& name) {
    if (!data_) return nullptr;
    const int i = data_->FindPart(name);
    return i < 0 ? nullptr : &parts_[i];
}

}  // namespace qb
