/*
 * Measures the drawn sprite once at Start and converts its size to the box's local units.
 */
#include "menus/ColliderFixing.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

void ColliderFixing::Start() {
    if (!box) box = gameObject().GetComponent<qb::BoxCollider2D>();
    if (!parent) parent = gameObject().GetComponent<qb::SpriteRenderer>();
    if (!box || !parent) return;
    const qb::Vec2 drawn = parent->worldQuad().size;
    const qb::Vec3 scale = box->transform().lossyScale();
    if (scale.x == 0 || scale.y == 0) return;
    // A width of 2 under a scale of -0.5 gives 4 x 1.01 = 4.04; abs keeps mirrored boxes positive.
    box->SetSize({std::abs(drawn.x / scale.x) * kMargin, std::abs(drawn.y / scale.y) * kMargin});
}
