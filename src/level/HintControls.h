// The hint: the HUD's bulb button pays a rewarded video (at once with ads off) for the
// level's reference solution, shown as a ghost line of faint dots over the level until
// the player starts drawing. Once taken it shows again on every retry of the level, not
// after leaving it. Sits on the HUD's root.
#pragma once

#include "level/HintGhost.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class HintControls : public qb::Component {
  public:
    qb::Ref<qb::GameObject> button;  // the bulb, shown while the hint can be asked for
    // The ghost's look (HintGhostLook has the defaults).
    float ghostDotSpacing = HintGhostLook{}.dotSpacing;
    float ghostDotWidth = HintGhostLook{}.dotWidth;
    qb::Color ghostColor = HintGhostLook{}.color;
    float ghostRimWidth = HintGhostLook{}.rimWidth;
    qb::Color ghostRimColor = HintGhostLook{}.rimColor;
    int ghostSortingOrder = HintGhostLook{}.sortingOrder;

    /// On creation: answers the hint's reward.
    void Awake() override;
    /// After the drawing's turn each frame: the ghost while the hint is on and no stroke
    /// has started, the button while drawing is open and the hint is not taken yet.
    void LateUpdate() override;
    /// Takes back the reward's registration. Must not start sequences.
    void OnDestroy() override;

    /// The bulb button: asks for the rewarded video.
    void AskHint();

    /// The ghost in the level scene, or null.
    HintGhost* ghost() const { return ghost_.get(); }

  private:
    void TakeHint(int forLevel);
    /// The solution's points of the level in play; empty (and logged once) without one.
    const std::vector<qb::Vec2>& Solution();

    qb::Ref<HintGhost> ghost_;
    bool solutionRead_ = false;
    std::vector<qb::Vec2> solution_;
};
