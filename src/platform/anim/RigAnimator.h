// Plays a rig in the world: one child object per part, each with a SpriteRenderer (and a
// SpriteMask for parts that mask others), posed every frame from the rig's tracks.
#pragma once

#include <vector>

#include "platform/anim/RigPlayer.h"
#include "platform/core/Object.h"

namespace qb {

class GameObject;
class SpriteMask;
class SpriteRenderer;

class RigAnimator : public RigPlayer {
  public:
    // Every part draws at this sorting order; the parts are created in drawing order,
    // so within the order they stack as the rig's "order" fields say. Changes show at the
    // next pose.
    int sortingOrder = 0;

    /// The part object of that name, or null.
    GameObject* FindPartObject(const std::string& partName) const;
    /// Part objects in drawing order.
    std::vector<GameObject*> PartObjects() const;

  protected:
    void BuildParts(const RigData& data) override;
    void DestroyParts() override;
    void ApplyPose(const RigSkeleton& skeleton) override;

  private:
    struct PartLink {
        int part = 0;  // index into the rig's parts
        Ref<GameObject> object;
        Ref<SpriteRenderer> renderer;
        Ref<SpriteMask> mask;
        int shownSprite = -1;  // sprite index last copied, so strings are copied on change only
    };
    std::vector<PartLink> links_;  // drawing order
};

}  // namespace qb
