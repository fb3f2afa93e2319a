// Short hands for content code that builds screens: a canvas with the reference scaler,
// panels, pictures, labels, buttons with a label and sliders, in canvas units of the
// 1080x1920 reference layout.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace qb {

class Button;
class GameObject;
class Image;
class Runtime;
class Slider;
class Text;
class Transform;

namespace ui_colors {
inline constexpr Color kOutline{0x2B / 255.0f, 0x2A / 255.0f, 0x33 / 255.0f, 1};
inline constexpr Color kPanel{1, 1, 1, 1};
inline constexpr Color kGreen{0x5B / 255.0f, 0xC8 / 255.0f, 0x5B / 255.0f, 1};
inline constexpr Color kBlue{0x4A / 255.0f, 0xA3 / 255.0f, 0xF0 / 255.0f, 1};
inline constexpr Color kOrange{1, 0xA6 / 255.0f, 0x3D / 255.0f, 1};
inline constexpr Color kRed{0xF2 / 255.0f, 0x5C / 255.0f, 0x54 / 255.0f, 1};
inline constexpr Color kDisabled{0xB8 / 255.0f, 0xC2 / 255.0f, 0xCC / 255.0f, 1};
}  // namespace ui_colors

class UiBuilder {
  public:
    /// A root object with a Canvas, a CanvasScaler (1080x1920, the given match) and a
    /// RectTransform.
    static GameObject* CanvasRoot(Runtime& rt, const std::string& name, int sortingOrder = 0,
                                  float matchWidthOrHeight = 0.5f);
    /// A plain element with a RectTransform, both anchors at `anchor`, its pivot at the
    /// centre placed `position` away from the anchor.
    static GameObject* Element(Transform& parent, const std::string& name, Vec2 anchor,
                               Vec2 position, Vec2 size);
    /// A panel stretched between two anchors, inset by `margin` on every side. It takes
    /// presses, so nothing behind it (world or UI) gets them.
    static Image* Panel(Transform& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                        Color color = ui_colors::kPanel, const std::string& sprite = "",
                        float margin = 0.0f);
    /// A picture (sprite, or a plain rectangle without one).
    static Image* Picture(Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                          Vec2 size, Color color = Color::White(), const std::string& sprite = "");
    static Text* Label(Transform& parent, const std::string& name, const std::string& text,
                       Vec2 anchor, Vec2 position, Vec2 size, float fontSize = 48.0f,
                       Color color = ui_colors::kOutline);
    /// A rounded button of a colour (or a sprite) with a white bold label named
    /// "<name>Label" filling it; `onClick` is added as its first listener.
    static Button* ButtonWithLabel(Transform& parent, const std::string& name,
                                   const std::string& label, Vec2 anchor, Vec2 position, Vec2 size,
                                   std::function<void()> onClick = {},
                                   Color color = ui_colors::kGreen, const std::string& sprite = "");
    /// A horizontal slider: a dark track, a fill image and a round handle.
    static Slider* SliderBar(Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                             Vec2 size, float minValue = 0, float maxValue = 1, float value = 0,
                             Color fill = ui_colors::kBlue);
};

}  // namespace qb
