// Places the menu scene's screens (and the run's shop) and the level scene's pause box,
// and makes the few links between screens that one screen file cannot make by itself.
#pragma once

#include <vector>

namespace qb {
class GameObject;
class Runtime;
}  // namespace qb

namespace content {

/// The loading overlay under the run root's "LoadingPop", the shop under the run root
/// (once per run), the settings panel and the main menu, with the start panel and the
/// settings panel pointing at each other.
void SpawnMenuScreens(qb::Runtime& rt, const std::vector<qb::GameObject*>& roots);
/// The pause box of a level, opened by Esc on the HUD.
void SpawnPauseBox(qb::Runtime& rt, qb::GameObject* hud);

}  // namespace content
