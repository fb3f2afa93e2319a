// Lays out the active children of an element in a grid of fixed cells, row by row from
// the top, centred across; used for lists whose entries are spawned at run time (the map
// and level lists, the shop). Optionally the element grows to the height of its rows, so
// a ScrollRect knows how far its content reaches.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class GridLayoutGroup : public Component {
  public:
    Vec2 cellSize{300, 300};  // canvas units
    Vec2 spacing{0, 0};
    int columns = 1;
    float paddingTop = 0;
    float paddingBottom = 0;
    /// The element's height follows its rows (its anchors should then lie on one line).
    bool fitHeight = false;

    /// Places every active child with a RectTransform in its cell, in sibling order.
    void Arrange();
    /// Height the rows of `count` children take, padding included.
    float HeightFor(int count) const;

    /// Every frame after the updates, so entries spawned or moved this frame are placed
    /// before the frame is drawn.
    void LateUpdate() override { Arrange(); }
};

}  // namespace qb
