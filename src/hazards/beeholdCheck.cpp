/*
 * Fits the holder to the hive's mirroring once, at the start; a hive without a picture counts as
 * not mirrored.
 */
#include "hazards/beeholdCheck.h"

#include "platform/render/SpriteRenderer.h"

void beeholdCheck::Start() {
    if (!sp) {
        if (qb::Transform* up = transform().parent()) {
            sp = up->gameObject().GetComponent<qb::SpriteRenderer>();
        }
    }
    const qb::SpriteRenderer* hive = sp.get();
    const bool flipX = hive && hive->flipX;
    const bool flipY = hive && hive->flipY;
    qb::Transform& t = transform();
    // Only a horizontal flip moves the holder; a vertical one changes just its scale.
    t.SetLocalPosition({flipX ? -0.123f : 0.123f, 0.0f, 0.0f});
    t.SetLocalScale({flipX ? -0.775f : 0.775f, flipY ? -0.75f : 0.75f, t.localScale().z});
}
