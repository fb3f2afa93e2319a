// The pose of one rig instance: each part's values relative to its parent (setup values
// plus what the animations key) and the composed values in the rig's own space, which
// the world and the UI rig animators copy onto their part objects.
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/RigData.h"
#include "platform/core/Math.h"

namespace qb {

struct RigPartPose {
    // Relative to the parent part.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float alpha = 1;
    int sprite = 0;
    // Composed, in the rig's space (skew from non-uniform parent scale is not modelled).
    Vec2 worldPosition{};
    float worldRotation = 0;
    Vec2 worldScale{1, 1};
};

class RigSkeleton {
  public:
    RigSkeleton() = default;
    explicit RigSkeleton(std::shared_ptr<const RigData> data);

    const RigData* data() const { return data_.get(); }
    const std::shared_ptr<const RigData>& sharedData() const { return data_; }

    /// Every part back to the values of the rig file (rest position, sprite, alpha 1).
    void SetToSetupPose();
    /// Composes parent and child values; call after changing the relative values.
    void UpdateWorld();

    std::vector<RigPartPose>& parts() { return parts_; }
    const std::vector<RigPartPose>& parts() const { return parts_; }
    /// Null when the rig has no part of that name.
    RigPartPose* FindPart(const std::string& name);
    const std::string& SpriteOf(int part) const { return data_->sprites()[parts_[part].sprite]; }

  private:
    std::shared_ptr<const RigData> data_;
    std::vector<RigPartPose> parts_;
};

}  // namespace qb
