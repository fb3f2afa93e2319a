/*
 * Puts pictures on physics objects that already exist, finding them by name, and adds a camera, a
 * line, a label and a canvas around them. Sprites take their size from a box or circle collider,
 * so the colliders must be in place first. The canvas is built last, and its name doubles as the
 * mark that the visuals are already there. The figure-eight body gets no sprite, since nothing
 * here looks it up.
 */
#include "dev/SandboxVisuals.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/ToastOverlay.h"
#include "platform/ui/UiBuilder.h"

namespace dev {

namespace {

constexpr float kViewHalfHeight = 8.0f;  // 16 x 9 units on a portrait screen
constexpr qb::Color kInk{0x2B / 255.0f, 0x2A / 255.0f, 0x33 / 255.0f, 1};
constexpr qb::Color kInkEnd{0x4A / 255.0f, 0x4A / 255.0f, 0x5A / 255.0f, 1};

// Sizes the picture to the object's collider (and centres it on the collider's offset),
// so what is drawn is what collides; without a collider it keeps the fallback size.
qb::SpriteRenderer* Dress(qb::GameObject& go, const std::string& sprite, qb::Vec2 fallback,
                          int order) {
    auto* sr = go.AddComponent<qb::SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = fallback;
    sr->sortingOrder = order;
    qb::Vec2 offset{};
    if (const auto* box = go.GetComponent<qb::BoxCollider2D>()) {
        // The edge radius widens the box on both sides, so it counts twice: a 1 x 1 box with
        // radius 0.05 gets a 1.1 x 1.1 picture.
        const float grow = 2.0f * box->edgeRadius();
        sr->size = box->size() + qb::Vec2{grow, grow};
        offset = box->offset();
    } else if (const auto* circle = go.GetComponent<qb::CircleCollider2D>()) {
        sr->size = {2.0f * circle->radius(), 2.0f * circle->radius()};
        offset = circle->offset();
    }
    // The pivot moves against the offset: a width of 2 and an offset of 0.5 give pivot 0.25, which
    // puts the picture's centre 0.5 right of the object's origin. A zero size skips this, as it
    // would divide by zero.
    if (sr->size.x > 0 && sr->size.y > 0) {
        sr->pivot = {0.5f - offset.x / sr->size.x, 0.5f - offset.y / sr->size.y};
    }
    return sr;
}

void AddCamera(qb::Runtime& rt) {
    qb::GameObject* camGo = rt.CreateObject("Main Camera");
    auto* cam = camGo->AddComponent<qb::Camera>();
    cam->orthographicSize = kViewHalfHeight;
    cam->backgroundColor = {0x8F / 255.0f, 0xD3 / 255.0f, 1, 1};
    // The sky is a child of the camera, so it stays behind whatever the camera looks at.
    qb::GameObject* sky = rt.CreateObject("Sky", &camGo->transform());
    // A height of 16 and a width of 16 * 9 / 16 = 9 units fill a 9:16 view exactly; order -100
    // draws the sky behind the bodies at 0 and 10.
    Dress(*sky, "bg/noon.svg", {kViewHalfHeight * 2 * 9 / 16, kViewHalfHeight * 2}, -100);
}

void DressBodies(qb::Runtime& rt) {
    if (qb::GameObject* ground = rt.Find("Ground")) {
        Dress(*ground, "blocks/ground_8x1.svg", {10, 1}, 0);
    }
    const char* boxes[] = {"blocks/wood_1x1.svg", "blocks/stone_1x1.svg", "blocks/crate_1x1.svg"};
    // Counts up until a name is missing, so a gap ends the loop: without Box2, Box3 would stay
    // undressed. The three pictures repeat, and Box4 gets the wood one again.
    for (int i = 1;; ++i) {
        qb::GameObject* box = rt.Find("Box" + std::to_string(i));
        if (!box) break;
        Dress(*box, boxes[(i - 1) % 3], {1, 1}, 10);
    }
    for (int i = 1;; ++i) {
        qb::GameObject* ball = rt.Find("Ball" + std::to_string(i));
        if (!ball) break;
        Dress(*ball, "ui/coin.svg", {1, 1}, 10);
    }
}

void AddLineAndLabel(qb::Runtime& rt) {
    auto* line = rt.CreateObject("SandboxLine")->AddComponent<qb::LineRenderer>();
    std::vector<qb::Vec3> points;
    // 49 points make 48 pieces with both ends included: x runs from -3.2 to 3.2 while y makes one
    // full wave between 1.1 and 2.1.
    for (int i = 0; i <= 48; ++i) {
        const float t = static_cast<float>(i) / 48.0f;
        points.push_back({-3.2f + 6.4f * t, 1.6f + 0.5f * std::sin(t * 2.0f * 3.14159265f), 0});
    }
    line->SetPositions(points);
    line->startWidth = 0.18f;
    line->endWidth = 0.12f;
    line->startColor = kInk;
    line->endColor = kInkEnd;
    line->sortingOrder = 20;

    qb::GameObject* labelGo = rt.CreateObject("SandboxLabel");
    labelGo->transform().SetPosition(qb::Vec2{0, 3.0f});
    auto* label = labelGo->AddComponent<qb::TextMesh>();
    label->text = "Sandbox";
    label->fontSize = 0.45f;
    label->color = kInk;
}

void AddCanvas(qb::Runtime& rt) {
    qb::GameObject* canvas = qb::UiBuilder::CanvasRoot(rt, "SandboxCanvas");
    qb::Image* panel =
        qb::UiBuilder::Panel(canvas->transform(), "SandboxPanel", {0.08f, 0.74f}, {0.92f, 0.95f},
                             qb::Color::White(), "ui/panel_wide.svg");
    qb::UiBuilder::Label(panel->transform(), "SandboxPanelTitle", "Physics sandbox", {0.5f, 0.62f},
                         {}, {760, 100}, 64);
    qb::UiBuilder::Label(panel->transform(), "SandboxPanelHint", "Tap Play to hide this panel",
                         {0.5f, 0.36f}, {}, {760, 80}, 40);

    // The callback outlives this function, so it holds a handle that it checks on each tap rather
    // than a raw pointer. The button hangs on the canvas, not the panel, and so stays there to
    // bring the panel back.
    qb::Ref<qb::GameObject> panelRef(&panel->gameObject());
    qb::UiBuilder::ButtonWithLabel(
        canvas->transform(), "btnPlay", "Play", {0.5f, 0.1f}, {}, {420, 150},
        [panelRef] {
            qb::GameObject* p = panelRef.get();
            if (!p) return;
            p->SetActive(!p->activeSelf());
            if (qb::Runtime::Current()->GetSystem<qb::ToastOverlay>()) {
                qb::ShowToast(p->activeSelf() ? "Panel shown" : "Panel hidden");
            }
        },
        qb::Color::White(), "ui/button_green.svg");
}

}  // namespace

void AddSandboxVisuals(qb::Runtime& rt) {
    if (rt.Find("SandboxCanvas")) return;
    AddCamera(rt);
    DressBodies(rt);
    AddLineAndLabel(rt);
    AddCanvas(rt);
}

}  // namespace dev
