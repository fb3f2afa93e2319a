// The skin shop panel (the progress store's shopPop, under the run's root, so it opens
// over the menu and over a level): one entry per skin, the gold, Back and the free-gold
// video.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace qb {
class Button;
class GameObject;
class Text;
}  // namespace qb
class UISkin;

class UICustomize : public qb::Component {
  public:
    static constexpr int kFreeGold = 15;

    /// The live shop; null when none exists.
    static UICustomize* Instance;

    qb::Ref<qb::GameObject> skinParent;
    qb::Template skinPrefab;  // carries a UISkin
    qb::Ref<qb::Button> btnBack;
    qb::Ref<qb::Button> adsGold;
    qb::Ref<qb::Text> txtCoin;
    std::vector<qb::Ref<UISkin>> skins;

    /// The shop's gold and the gold labels of the scene (the menu's, else the level's).
    void ReloadShop();
    /// Puts skin in use: the previous one goes back to owned, the records are saved, and
    /// the dogs on show change at once.
    void UseSkin(UISkin* skin);

    /// The dogs of a level on show, and the win panel's dog, put on the skin in use.
    static void DressDogsOfLevel();

    /// On creation: becomes `Instance`.
    void Awake() override;
    /// First frame: Back and free-gold actions, one entry per catalogue skin.
    void Start() override;
    /// Clears `Instance` when it is this one. Must not start sequences.
    void OnDestroy() override;
};
