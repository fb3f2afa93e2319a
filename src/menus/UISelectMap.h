// The map list: one entry per map of ten levels, the player's star total, and Back.
// Built once, when the panel is first created in the menu scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace qb {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace qb
class UISelectLevel;

class UISelectMap : public qb::Component {
  public:
    qb::Ref<qb::GameObject> mapParent;
    qb::Template mapPrefab;  // carries a UIMap
    qb::Ref<qb::GameObject> uiBack;
    qb::Ref<UISelectLevel> uiSelectLevel;
    qb::Ref<qb::Button> btnBack;
    qb::Ref<qb::Text> txtCurrentStar;

    /// On creation: the star total, Back, and one entry per map under mapParent.
    void Awake() override;
};
