// The drawing guide of the first level: a pointer image glides along a four-point guide
// line from its last anchor to its first, rests 0.15 s there, jumps back and starts again,
// until the level is played or won.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"

namespace qb {
class LineRenderer;
}

class TutorialLine : public qb::Component {
  public:
    qb::Ref<qb::LineRenderer> lineRenderer;  // the guide line
    qb::Ref<qb::GameObject> objectToMove;    // the pointer image
    float speed = 0.0f;                      // world units per second
    /// The guide line's first four positions; missing ones stay at the origin.
    std::array<qb::Vec3, 4> positions{};
    std::array<qb::Vec3, 4>* pos = &positions;       // the path being followed
    std::vector<qb::Ref<qb::GameObject>> PosPoints;  // anchors of the guide line
    int index = 0;                                   // the point of `pos` the pointer heads for
    bool moving = false;

    /// First frame: lays the guide line on its anchors and puts the pointer on the last.
    void Start() override;
    /// Every physics step while the level is neither played nor won: the pointer moves on.
    void FixedUpdate() override;

  private:
    qb::Sequence Pause();
};
