// Animates the win panel: the gold icon, the skin icon and the double-gold button move
// gently for as long as the panel exists, and collected gold flies as coins to the counter.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/core/Template.h"

namespace qb {
class Text;
}

class UIWin : public qb::Component {
  public:
    qb::Ref<qb::GameObject> iconSkin;
    qb::Ref<qb::GameObject> iconGold;
    qb::Ref<qb::GameObject> doubleCollect;
    qb::Ref<qb::GameObject> collect;
    qb::Ref<qb::Text> txtStar;
    qb::Ref<qb::GameObject> icCoinRt;
    qb::Template coinPrefab;
    qb::Ref<qb::GameObject> coinParent;
    qb::Vec3 minScale{0.1f, 0.1f, 0.1f};
    qb::Vec3 shakeRotation{0.0f, 0.0f, 15.0f};
    float delayIconSkin = 0.5f;
    float delayDoubleCollect = 0.5f;
    float delayIconGold = 0.5f;
    float iconSkinDuration = 0.5f;
    float doubleCollectDuration = 0.5f;
    float iconGoldDuration = 0.5f;
    float moveDuration = 0.5f;
    float delaycoin = 0.025f;

    /// On creation: starts the three idle loops. Other objects may not be awake yet.
    void Awake() override;
    /// Each time it is enabled: the star total.
    void OnEnable() override;

    /// Starts the coin burst and returns at once.
    void DoAnimation();
    /// Coins the last burst sent (for the report and tests).
    int coinsSent() const { return coinsSent_; }

  private:
    void PunchGold();
    void ShakeSkin();
    void PunchDouble();
    static qb::Sequence CoinBurst(qb::Ref<UIWin> self);

    int coinsSent_ = 0;
};
