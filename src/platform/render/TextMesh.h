// A text label placed in the world (UI text is qb::Text on a canvas).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

enum class TextAlign { Left, Center, Right };

class TextMesh : public Component {
  public:
    std::string text;
    float fontSize = 0.4f;  // cap height in world units
    bool bold = true;
    Color color{0.169f, 0.165f, 0.2f, 1.0f};
    TextAlign align = TextAlign::Center;
    int sortingOrder = 100;
};

}  // namespace qb
