/*
 * Assembles common UI pieces from objects and components, so callers need not wire them by hand.
 * CanvasRoot makes the root that the other pieces hang under. Pictures, labels, buttons and
 * sliders start from Element, which places them at a fixed anchor, while Panel stretches between
 * two anchors. The returned pointers refer to components on objects created through the runtime,
 * and callers can adjust them further.
 */
#include "platform/ui/UiBuilder.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qb {

GameObject* UiBuilder::CanvasRoot(Runtime& rt, const std::string& name, int sortingOrder,
                                  float matchWidthOrHeight) {
    GameObject* go = rt.CreateObject(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    go->AddComponent<CanvasScaler>()->matchWidthOrHeight = matchWidthOrHeight;
    return go;
}

GameObject* UiBuilder::Element(Transform& parent, const std::string& name, Vec2 anchor,
                               Vec2 position, Vec2 size) {
    // The new object joins the parent's own runtime, so no runtime has to be passed in.
    GameObject* go = parent.gameObject().runtime().CreateObject(name, &parent);
    go->AddComponent<RectTransform>()->SetFixed(anchor, position, size);
    return go;
}

Image* UiBuilder::Panel(Transform& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                        Color color, const std::string& sprite, float margin) {
    GameObject* go = parent.gameObject().runtime().CreateObject(name, &parent);
    go->AddComponent<RectTransform>()->SetStretch(anchorMin, anchorMax, margin, margin, margin,
                                                  margin);
    auto* img = go->AddComponent<Image>();
    img->color = color;
    img->sprite = sprite;
    img->raycastTarget = true;
    // Rounding applies to plain rectangles, so a panel with a sprite keeps the default radius of
    // 0.
    if (sprite.empty()) img->cornerRadius = 36.0f;
    return img;
}

Image* UiBuilder::Picture(Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                          Vec2 size, Color color, const std::string& sprite) {
    auto* img = Element(parent, name, anchor, position, size)->AddComponent<Image>();
    img->color = color;
    img->sprite = sprite;
    // A plain colour has no aspect to keep and fills the whole rect.
    img->preserveAspect = !sprite.empty();
    return img;
}

Text* UiBuilder::Label(Transform& parent, const std::string& name, const std::string& text,
                       Vec2 anchor, Vec2 position, Vec2 size, float fontSize, Color color) {
    auto* t = Element(parent, name, anchor, position, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Button* UiBuilder::ButtonWithLabel(Transform& parent, const std::string& name,
                                   const std::string& label, Vec2 anchor, Vec2 position, Vec2 size,
                                   std::function<void()> onClick, Color color,
                                   const std::string& sprite) {
    GameObject* go = Element(parent, name, anchor, position, size);
    auto* img = go->AddComponent<Image>();
    img->color = color;
    img->sprite = sprite;
    // A quarter of the shorter side: a 300x120 button gets a radius of 30.
    if (sprite.empty()) img->cornerRadius = std::min(size.x, size.y) * 0.25f;
    auto* button = go->AddComponent<Button>();
    // An empty function is not registered, so listenerCount() stays 0 for a button made without an
    // action.
    if (onClick) button->AddListener(std::move(onClick));
    GameObject* text = go->runtime().CreateObject(name + "Label", &go->transform());
    // Button pictures have a lip along the bottom; the word sits above it.
    const float lip = sprite.empty() ? 0.0f : size.y * 0.15f;
    // The label is a child stretched over the button, so it follows later size changes. With a
    // sprite and a height of 200 the lip is 30, which makes the bottom margin 38 against 8 at the
    // top.
    text->AddComponent<RectTransform>()->SetStretch({0, 0}, {1, 1}, 12, 8 + lip, 12, 8);
    auto* t = text->AddComponent<Text>();
    t->text = label;
    // A 120-high button gets 50.4. Heights below about 86 stay at 36 and those above about 171 at
    // 72. The size is set once and does not follow a later resize.
    t->fontSize = std::clamp(size.y * 0.42f, 36.0f, 72.0f);
    t->color = Color::White();
    t->outlineColor = {ui_colors::kOutline.r, ui_colors::kOutline.g, ui_colors::kOutline.b, 0.6f};
    return button;
}

Slider* UiBuilder::SliderBar(Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                             Vec2 size, float minValue, float maxValue, float value, Color fill) {
    GameObject* go = Element(parent, name, anchor, position, size);
    auto* track = go->AddComponent<Image>();
    track->color = {ui_colors::kOutline.r, ui_colors::kOutline.g, ui_colors::kOutline.b, 0.35f};
    // Half the height rounds the ends of the track fully; the fill uses the same radius so that
    // their outlines match.
    track->cornerRadius = size.y * 0.5f;
    Runtime& rt = go->runtime();

    // Created before the handle, because later siblings draw on top and the knob has to cover the
    // fill.
    GameObject* fillGo = rt.CreateObject(name + "Fill", &go->transform());
    fillGo->AddComponent<RectTransform>()->SetStretch({0, 0}, {1, 1});
    auto* fillImg = fillGo->AddComponent<Image>();
    fillImg->color = fill;
    fillImg->fillMethod = FillMethod::Horizontal;
    fillImg->cornerRadius = size.y * 0.5f;

    GameObject* handleGo = rt.CreateObject(name + "Handle", &go->transform());
    auto* handle = handleGo->AddComponent<RectTransform>();
    // The x anchor of 0 is only a start: SyncVisuals moves both x anchors to the normalised value.
    // The zero position keeps the handle centred on that point, and the y anchor of 0.5 keeps it
    // on the bar's middle line.
    handle->SetFixed({0, 0.5f}, {0, 0}, {size.y * 1.6f, size.y * 1.6f});
    // A white knob inside a dark ring, so it shows on white panels too.
    auto* ring = handleGo->AddComponent<Image>();
    ring->color = ui_colors::kOutline;
    ring->cornerRadius = size.y * 0.8f;
    GameObject* knobGo = rt.CreateObject(name + "Knob", &handleGo->transform());
    // For a 40-high bar the handle is 64 across with a ring radius of 32. The rim is 6, which
    // leaves a knob 52 across with a radius of 26, so both are circles.
    const float rim = std::max(4.0f, size.y * 0.15f);
    knobGo->AddComponent<RectTransform>()->SetStretch({0, 0}, {1, 1}, rim, rim, rim, rim);
    auto* knob = knobGo->AddComponent<Image>();
    knob->color = Color::White();
    knob->cornerRadius = size.y * 0.8f - rim;

    auto* slider = go->AddComponent<Slider>();
    // The range has to be set before SetValue, which clamps against it; otherwise the value would
    // be limited to the default 0..1.
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    slider->fillImage = fillImg;
    slider->handle = handle;
    // No onValueChanged is attached yet, so the starting value notifies nobody.
    slider->SetValue(value);
    // SetValue returns early for a NaN or infinite value, without touching the visuals. This call
    // still places the fill and handle at the slider's current value.
    slider->SyncVisuals();
    return slider;
}

}  // namespace qb
