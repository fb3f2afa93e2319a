// The ad manager: banner, interstitial and rewarded video for the whole run, and the
// rewards a watched video pays. This build has no ad-mediation SDK, so it runs the
// design's own no-ads path: no banner, no interstitial, every reward granted at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "services/AdReward.h"

class AppLovinInitializer : public qb::Component {
  public:
    /// The run's ad manager; null when none exists.
    static AppLovinInitializer* instance;

    std::string sdkKey;
    /// No banner or interstitial is ever shown and rewards are granted without a video.
    bool noAds = false;
    bool rewardEarned = false;
    bool isBannerShowing = false;
    int retryAttempt = 0;
    AdReward rewardOption = AdReward::StarLost;
    int quantity = 0;
    bool clickedBanner = false;
    bool isIntersShowing = false;
    bool isRewardShowing = false;
    /// Consent gating is switched on (by remote configuration).
    bool cmp = false;
    std::vector<int> SettingShowCMP;

    /// Consent settled, so ads may be loaded: "cmp_accept" stored above 0.
    bool CMP_ACCEPT() const;
    /// Stores 1 for true and -1 for false under "cmp_accept".
    void SetCMP_ACCEPT(bool accepted);

    /// On creation: a second manager destroys its object; the first becomes `instance`.
    void Awake() override;
    /// Clears `instance` when it is this one. Must not start sequences.
    void OnDestroy() override;

    void ShowBanner(bool isShow);
    void ShowInterstitial();
    void ShowRewarded(AdReward option, int quantityNum);
    /// Asks for consent again when gating is on and consent is open.
    void CheckReloadCMP();
    /// Asks for consent again when the level is one of SettingShowCMP.
    void CheckReloadCMP_With_Level(int level, std::function<void(bool)> actionResult);
    /// The rewarded video closed: grants the pending reward once it was earned.
    void RewardedVideoAdClosedEvent();
    /// Clears the interstitial's showing flag 2 s after it closed (a timed sequence).
    qb::Sequence DelayInters();
    /// Clears the rewarded video's showing flag 2 s after it closed (a timed sequence).
    qb::Sequence DelayReward();

  private:
    void GrantReward();
};
