// The level list of one map: ten entries on a winding path, the map's and the player's
// star counts, and two bars (stars earned, levels opened) that fill when a map opens.
// Rebuilt from scratch each time a map is opened.
#pragma once

#include <vector>

#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace qb {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace qb
class UILevel;

class UISelectLevel : public qb::Component {
  public:
    std::vector<qb::Ref<UILevel>> levels;
    qb::Ref<qb::GameObject> levelParent;
    qb::Template levelPrefab;  // carries a UILevel
    qb::Ref<qb::GameObject> uiBack;
    qb::Ref<qb::Button> btnBack;
    qb::Ref<qb::Image> imgStarFill;
    qb::Ref<qb::Image> imgUnlockFill;
    qb::Ref<qb::Text> txtTotalStar;
    qb::Ref<qb::Text> txtTotalStarInMap;
    qb::Ref<qb::Text> txtLevel;
    qb::Ref<qb::Text> txtUnlock;
    float starFillDuration = 0.5f;
    float unlockFillDuration = 0.5f;

    /// On creation: Back shows uiBack and hides this panel (without a click sound).
    void Awake() override;
    /// Stops the bar animations. Must not start sequences.
    void OnDestroy() override;

    /// Shows map index m: levelData holds the stars of its open levels, totalLevel is the
    /// number of levels of a map; the third argument is not used.
    void Initializer(const std::vector<int>& levelData, int totalLevel, int totalMap, int m);

  private:
    qb::Tween starFill_;
    qb::Tween unlockFill_;
};
