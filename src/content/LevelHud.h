// The level scene's HUD and result panels, built in code on one canvas: timer, star bars,
// labels and buttons at the top; the check badge, the earn-star panel, the win panel, the
// rating box and the level-error panel in the middle. Wires the scene's UIController.
#pragma once

namespace qb {
class Runtime;
}

namespace content {

/// Builds the HUD canvas and hands its elements to the level scene's UIController (one is
/// created when the scene has none).
void BuildLevelHud(qb::Runtime& rt);

}  // namespace content
