// A UI text label in the game's rounded font.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

enum class TextAnchor { Left, Center, Right };

/// Drawn inside its rect, centred vertically, aligned horizontally, wrapped between
/// words at the rect's width.
class Text : public Component {
  public:
    std::string text;
    float fontSize = 48;  // canvas units
    bool bold = true;
    Color color{0.169f, 0.165f, 0.2f, 1.0f};
    TextAnchor alignment = TextAnchor::Center;
    Color outlineColor = Color::Clear();  // transparent: no outline
};

}  // namespace qb
