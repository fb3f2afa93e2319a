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
    // The camera may be fitted to a new screen after this runs, so the view itself is
    // watched too, not only the screen.
    const bool screenChanged = screen_.Check();
    if (screenChanged || (fitted_ && View() != view_)) Fit();
}

qb::Vec2 BGScaler::View() const {
    const qb::Camera* cam = qb::Camera::main();
    if (!cam) return view_;
    const float v = 2.0f * cam->orthographicSize;
    return {v * static_cast<float>(qb::Screen::width()) / static_cast<float>(qb::Screen::height()),
            v};
}

void BGScaler::Fit() {
    const qb::Camera* cam = qb::Camera::main();
    if (!cam || !sp || !tr) return;
    curWid = static_cast<float>(qb::Screen::width());
    curHei = static_cast<float>(qb::Screen::height());
    const float z = tr->transform().localScale().z;
    const qb::Vec2 view = View();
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
