// Sizes a box collider to its sprite, one per cent larger, so the box covers the picture's
// anti-aliased rim and objects touch where they look as if they touch.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace qb

class ColliderFixing : public qb::Component {
  public:
    static constexpr float kMargin = 1.01f;

    /// The object's own box collider and sprite when unset.
    qb::Ref<qb::BoxCollider2D> box;
    qb::Ref<qb::SpriteRenderer> parent;

    /// On the first frame: the box's size = the sprite's drawn size x 1.01. Sizes are
    /// compared in world units, so a sprite on a scaled child still fits its box.
    void Start() override;
};
