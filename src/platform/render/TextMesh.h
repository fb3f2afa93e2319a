// A text label placed in the world (UI text is qb::Text on a canvas).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/DrawSerial.h"

namespace qb {

enum class TextAlign { Left, Center, Right };

/// Drawn at the object's world position, scaled by its world scale (y), upright: the
/// object's rotation is not applied. '\n' breaks lines; the block is centred vertically.
class TextMesh : public Component {
  public:
    std::string text;
    float fontSize = 0.4f;  // cap height in world units
    bool bold = true;
    Color color{0.169f, 0.165f, 0.2f, 1.0f};
    TextAlign align = TextAlign::Center;  // where the position sits on the text
    int sortingOrder = 100;

    uint64_t drawSerial() const { return drawSerial_; }

  private:
    uint64_t drawSerial_ = NextDrawSerial();
};

}  // namespace qb
