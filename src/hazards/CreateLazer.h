// A laser beam between two anchors: on the first frame the beam's line visual is stretched
// from `upObj` to `downObj` and an edge trigger tagged "Lazer" is laid along it (the chain
// runs from `downObj` to `upObj`). Dogs and bees that list "Lazer" as deadly die on it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace qb {
class EdgeCollider2D;
class LineRenderer;
}  // namespace qb

class CreateLazer : public qb::Component {
  public:
    qb::Ref<qb::GameObject> upObj;
    qb::Ref<qb::GameObject> downObj;
    /// The beam's visual; when empty, the line visual of this object.
    qb::Ref<qb::LineRenderer> lazer;
    qb::Ref<qb::EdgeCollider2D> colLazer;
    /// Optional wide soft line drawn under the beam (when empty, the line visual of a child
    /// named "Glow"); it follows the beam and flickers.
    qb::Ref<qb::LineRenderer> glow;

    /// First frame: lays the beam and its collider between the anchors.
    void Start() override;
    /// Every frame: the glow flickers a little, so the beam reads as live.
    void Update() override;
    /// Rebuilds `colLazer` from the line's positions, last to first, in the local space of
    /// this component's object; makes it a trigger and tags its object "Lazer".
    void SetEdgeCollider(qb::LineRenderer& line);

  private:
    float glowWidth_ = 0.0f;
};
