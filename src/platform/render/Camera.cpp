/*
 * Answers which camera is main and converts between pixels and world points, from one camera list
 * and one screen size shared by the process. Awake adds a camera to the list and OnDestroy removes
 * it, so main() can find it only in between. Conversions build a new Camera2D per call and use the
 * whole screen, not the safe area, so a SetSize counts from the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace qb {

namespace {

// Cameras in creation order. Entries leave in OnDestroy, and a runtime destroys all its
// objects when it ends, so no entry outlives its camera.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
// Pixels, in the order left, top, right, bottom.
float g_insets[4] = {0, 0, 0, 0};

PixelRect ScreenRect() {
    return {0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
}

}  // namespace

Camera* Camera::main() {
    Runtime* rt = Runtime::Current();
    Camera* fallback = nullptr;
    for (Camera* c : Cameras()) {
        // The list spans runtimes; with no current one nothing matches and the result is null.
        if (&c->runtime() != rt) continue;
        if (c->isActiveAndEnabled()) return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

void Camera::Awake() {
    Cameras().push_back(this);
}

void Camera::OnDestroy() {
    std::erase(Cameras(), this);
}

Camera2D Camera::ToCamera2D() const {
    Camera2D cam;
    cam.orthographicSize = orthographicSize;
    cam.position = transform().position().xy();
    return cam;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return Vec3(ToCamera2D().ScreenToWorld(screen.xy(), ScreenRect()), 0.0f);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return Vec3(ToCamera2D().WorldToScreen(world.xy(), ScreenRect()), 0.0f);
}

float Camera::HalfWidth() const {
    // At 1080x1920 and size 5 this is 2.8125. SetSize keeps the height at 1 or more, so the
    // division holds.
    return orthographicSize * static_cast<float>(g_width) / static_cast<float>(g_height);
}

int Screen::width() {
    return g_width;
}

int Screen::height() {
    return g_height;
}

void Screen::SetSize(int w, int h) {
    g_width = std::max(1, w);
    g_height = std::max(1, h);
}

Screen::Rect Screen::safeArea() {
    const float w = static_cast<float>(g_width);
    const float h = static_cast<float>(g_height);
    const float left = std::min(g_insets[0], w);
    const float top = std::min(g_insets[1], h);
    // Left and top win when insets overlap: on a width of 100, left 80 and right 50 give a right
    // edge of 80 and a width of 0.
    const float right = std::max(left, w - g_insets[2]);
    const float bottom = std::max(top, h - g_insets[3]);
    return {left, top, right - left, bottom - top};
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
    const float in[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        g_insets[i] = in[i] > 0.0f ? in[i] : 0.0f;  // NaN counts as 0
}

}  // namespace qb
