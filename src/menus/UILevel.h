// One entry of the level list: the level's number, its stars, a lock while it is closed,
// and the connector piece that leads on to the next level along the winding path.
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

class UILevel : public qb::Component {
  public:
    std::vector<qb::Ref<qb::Image>> stars;
    std::string icStarOpen, icStarClose;
    std::string icLineOn1, icLineOn2, icLineOff1, icLineOff2;
    qb::Ref<qb::Image> line1, line2, line3, line4;
    qb::Ref<qb::GameObject> goUnlock;
    qb::Ref<qb::Button> btnSelectLevel;
    qb::Ref<qb::Text> txtLevel;
    qb::Ref<qb::GameObject> goSkipped;  // the skip mark
    qb::Ref<qb::GameObject> btnWatch;   // the play badge of a kept win
    int levelthis = 0;

    /// index: 0-based level over all maps; level: the level it starts; k: position in the
    /// map; c: odd positions from 0 to k. Places the entry on the path, picks its
    /// connector, and names its button "btnLevel" + the level number.
    void Initializer(int index, int level, bool unlock, int k, int c);
    /// The first amountStar star images show earned, the others empty.
    void UnlockStar(int amountStar);
    /// Stores the level as selected and loads it behind the loading overlay (the entry's
    /// button calls it, bound on the template).
    void OpenLevel();
    /// true hides the lock overlay.
    void UnlockLevel(bool value);
    /// The skip mark, and the play badge when the level's win is kept to be watched.
    void ShowMarks(bool skipped, bool watchable);
    /// The play badge: watches the kept win of the level, then comes back to this list.
    void WatchWin();

    /// Which connector (1 to 4) the entry at position k with c odd positions shows; 0 for
    /// none (the last level of the map).
    static int ConnectorOf(int k, int c);
    /// For odd k: whether the entry goes one place before the entry spawned just before
    /// it, which turns every second row of the two-column grid around.
    static bool MovesBack(int k);
};
