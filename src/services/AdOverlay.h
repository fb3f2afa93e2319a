// The test ads of the desktop ad network (assets/ui/AdOverlay.json), drawn by the game
// and labelled as test ads: the banner strip at the bottom of the safe area, the
// full-screen interstitial whose close button appears after its delay, and the rewarded
// video with its countdown, which can be closed at any time (early: no reward). The
// banner stays hidden while a level is being played and while a full-screen ad is up.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class DesktopAdNetwork;
class GameObject;
class Image;
class Text;
}  // namespace qb

class AdOverlay : public qb::Component {
  public:
    qb::Ref<qb::GameObject> banner;
    qb::Ref<qb::GameObject> interstitial;
    qb::Ref<qb::GameObject> interstitialClose;  // shown once the ad may be closed
    qb::Ref<qb::Text> interstitialCountdown;    // "Close in 3"
    qb::Ref<qb::GameObject> rewarded;
    qb::Ref<qb::Text> rewardedCountdown;  // "Reward in 7 s"
    qb::Ref<qb::Image> rewardedProgress;  // fills as the video plays
    qb::Ref<qb::Text> rewardedHint;       // what closing now means

    /// Every frame: shows what the network has on screen.
    void Update() override;

    /// The close button of either full-screen ad.
    void Close();
    void ClickBanner();

  private:
    qb::DesktopAdNetwork* Network() const;
};
