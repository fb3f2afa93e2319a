// Stand-in for the drawing controller of a level scene, with what level play uses of it
// (the scene's instance and the length limit); the line drawing replaces it whole.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class DrawingManager : public qb::Component {
  public:
    /// The manager of the current level scene; null when none exists.
    static DrawingManager* instance;

    float lenghLimit = 0.0f;             // 0: no limit
    std::vector<qb::Vec2> newVerticies;  // centre line of the finished line (the bees aim at it)
    qb::Ref<qb::GameObject> clone;       // the finished line object

    /// On creation: registers as `instance`.
    void Awake() override;
    /// When destroyed: clears `instance` if it still points here. Must not start sequences.
    void OnDestroy() override;
};
