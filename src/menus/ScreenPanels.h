// Panels of the menu that live in screen files of their own and are built the first time
// they are opened (the daily challenge, the shared levels): a menu that never opens them
// holds exactly the objects it did without them.
#pragma once

#include <string>

namespace qb {
class GameObject;
class Runtime;
}  // namespace qb

namespace menus {

/// Shows the panel named `panel` (an object with a UIPanel), building screen `screen`
/// first when the scene has no such panel yet. Null when neither holds it.
qb::GameObject* ShowScreenPanel(qb::Runtime& rt, const std::string& screen,
                                const std::string& panel);

/// Hides `panel` and shows the start panel again.
void BackToStartPanel(qb::Runtime& rt, qb::GameObject& panel);

}  // namespace menus
