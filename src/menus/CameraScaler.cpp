#include "menus/CameraScaler.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

float CameraScaler::RatioFor(float w, float h, float baseW, float baseH) {
    // The inverse of the factor by which ObjScaler would shrink a world object to keep its
    // width: showing that much more height keeps the same picture with the world unscaled.
    // Worked out in double, so a 9:20 screen gets exactly 1.25.
    if (!(w > 0) || !(h > 0) || !(baseW > 0) || !(baseH > 0)) return 1.0f;
    const double wide = double(w) * baseH;
    const double tall = double(h) * baseW;
    const double r = baseW > baseH ? wide / tall : tall / wide;
    return r > 1.0 ? static_cast<float>(r) : 1.0f;
}

qb::Vec2 CameraScaler::AsOnReferenceScreen(qb::Vec2 world) const {
    if (!cam || !(baseSize > 0)) return world;
    qb::Camera2D reference = cam->ToCamera2D();
    reference.orthographicSize = baseSize;
    const qb::PixelRect screen{0, 0, baseWidth, baseHeight};
    return reference.ScreenToWorld(reference.WorldToScreen(world, screen), screen);
}

void CameraScaler::Awake() {
    if (!cam) cam = gameObject().GetComponent<qb::Camera>();
    if (!(baseSize > 0) && cam) baseSize = cam->orthographicSize;
    screen_.Check();
    Fit();
}

void CameraScaler::Update() {
    if (screen_.Check()) Fit();
}

void CameraScaler::Fit() {
    ratio = RatioFor(static_cast<float>(qb::Screen::width()),
                     static_cast<float>(qb::Screen::height()), baseWidth, baseHeight);
    if (cam && baseSize > 0) cam->orthographicSize = baseSize * ratio;
}
