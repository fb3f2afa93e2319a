// One entry of the map list: the map's level range, its star requirement while locked or
// its stars while open. Showing an open map opens its first level.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class Button;
class GameObject;
class Text;
}  // namespace qb
class UISelectLevel;

class UIMap : public qb::Component {
  public:
    qb::Ref<qb::Button> btnMap;
    qb::Ref<qb::Text> txtMapTitle;
    qb::Ref<qb::Text> txtStarUnlock;
    qb::Ref<qb::Text> txtCurrentStar;
    qb::Ref<qb::GameObject> goUnlock;
    qb::Ref<qb::GameObject> pnlStar;

    /// Fills the entry of map index m (0-based) of totalMap maps; its button (renamed
    /// "btnMap" + the map number) opens the map's level list in place of uiCurrent. A
    /// locked map stays in the list: the tap plays the click and nudges the lock.
    void Initializer(int totalMap, int mapIndex, UISelectLevel* uiSelectLevel,
                     qb::GameObject* uiCurrent);
};
