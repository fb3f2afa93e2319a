// One entry of the map list: the map's level range, its star requirement while locked or
// its stars while open. Showing an open map opens its first level.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class Button;
class GameObject;
class Image;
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
    /// The card's picture and the pictures of the maps in order (map m wears entry m; past
    /// the end the list starts again), so each map's card shows its own scenery.
    qb::Ref<qb::Image> picture;
    std::vector<std::string> pictures;
    /// Bar of the stars earned in an open map, out of all its stars; empty while locked.
    qb::Ref<qb::Image> starFill;

    /// Fills the entry of map index m (0-based) of totalMap maps; its button (renamed
    /// "btnMap" + the map number) opens the map's level list in place of uiCurrent. A
    /// locked map stays in the list: the tap plays the click and nudges the lock.
    void Initializer(int totalMap, int mapIndex, UISelectLevel* uiSelectLevel,
                     qb::GameObject* uiCurrent);
};
