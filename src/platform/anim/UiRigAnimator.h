// Plays a rig inside a UI canvas (the dog on the win panel): one child element per part,
// each a RectTransform with an Image, posed every frame from the rig's tracks. The rig's
// world units become canvas units through pixelsPerUnit. Each element is placed by the
// centre of its picture and carries the part's rotation, and the sign of its scale (a
// mirror), on its transform; a part with a mask is clipped by its mask part's image.
#pragma once

#include <vector>

#include "platform/anim/RigPlayer.h"
#include "platform/core/Object.h"

namespace qb {

class GameObject;
class Image;
class RectTransform;

class UiRigAnimator : public RigPlayer {
  public:
    float pixelsPerUnit = 100.0f;  // canvas units per rig unit

    /// Part elements in drawing order (later ones draw on top, as siblings do).
    std::vector<GameObject*> PartObjects() const;
    GameObject* FindPartObject(const std::string& partName) const;

  protected:
    void BuildParts(const RigData& data) override;
    void DestroyParts() override;
    void ApplyPose(const RigSkeleton& skeleton) override;

  private:
    struct PartLink {
        int part = 0;
        Ref<GameObject> object;
        Ref<RectTransform> rect;
        Ref<Image> image;
        int shownSprite = -1;
    };
    std::vector<PartLink> links_;
};

}  // namespace qb
