#include "menus/BGScaler.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

void BGScaler::Start() {
    if (!tr) tr = &gameObject();
    if (!sp) sp = gameObject().GetComponent<qb::SpriteRenderer>();
    // The latest background is the one in front (a level's sky over the scene's).
    if (qb::Camera* cam = qb::Camera::main(); cam && sp) cam->backdrop = sp->sprite;
    screen_.Check();
    Fit();
}

void BGScaler::Update() {
    if (screen_.Check()) Fit();
}

void BGScaler::Fit() {
    const qb::Camera* cam = qb::Camera::main();
    if (!cam || !sp || !tr) return;
    curWid = static_cast<float>(qb::Screen::width());
    curHei = static_cast<float>(qb::Screen::height());
    const float z = tr->transform().localScale().z;
    const float v = 2.0f * cam->orthographicSize;
    const qb::Vec2 view{v * curWid / curHei, v};
    const qb::Vec3 now = transform().localScale();
    if (fitted_) {
        // The sprite already covers the last view: scale it by how much the view changed.
        transform().SetLocalScale({now.x * view.x / view_.x, now.y * view.y / view_.y, z});
    } else {
        const qb::Vec2 size = sp->bounds().size;
        if (!(size.x > 0) || !(size.y > 0)) return;
        transform().SetLocalScale({view.x / size.x, view.y / size.y, z});
        fitted_ = true;
    }
    view_ = view;
}
