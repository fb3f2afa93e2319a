/*
 * Places children in centred columns, counting only those it accepts, and then sizes its own
 * element from that count. Positions are recomputed from scratch on each call, so removed entries
 * leave no gap.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace qb {

float GridLayoutGroup::HeightFor(int count) const {
    const int cols = std::max(1, columns);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows with two gaps between them.
    const int rows = (count + cols - 1) / cols;
    const float cells = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.0f;
    return paddingTop + cells + paddingBottom;
}

void GridLayoutGroup::Arrange() {
    const int cols = std::max(1, columns);
    const float rowWidth = cols * cellSize.x + (cols - 1) * spacing.x;
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject& go = child->gameObject();
        auto* rect = go.GetComponent<RectTransform>();
        if (!rect || !go.activeSelf() || go.destroyPending()) continue;
        const int row = placed / cols;
        const int col = placed % cols;
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = cellSize;
        // Offsets run from the parent's top centre to the cell's centre. Two 300-wide columns
        // without spacing land at x -150 and 150.
        rect->anchoredPosition = {
            -rowWidth * 0.5f + cellSize.x * 0.5f + col * (cellSize.x + spacing.x),
            -(paddingTop + cellSize.y * 0.5f + row * (cellSize.y + spacing.y))};
        ++placed;
    }
    if (fitHeight) {
        if (auto* own = gameObject().GetComponent<RectTransform>())
            own->sizeDelta.y = HeightFor(placed);
    }
}

}  // namespace qb
