// The ad manager: starts the ad-mediation SDK, keeps an interstitial, a rewarded video
// and a bottom banner loaded, shows them when the game asks, hands the reward of a
// watched video back to the game, and decides with the consent gating (ConsentGating.cpp)
// whether ads may be loaded at all. Lives on the run's persistent root for the whole run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "services/AdReward.h"

namespace qb {
class AdMediation;
struct AdError;
struct FormError;
struct ImpressionData;
}  // namespace qb

class AdRequestRecord;

class AppLovinInitializer : public qb::Component {
  public:
    /// The run's ad manager; null when none exists.
    static AppLovinInitializer* instance;

    std::string sdkKey;
    /// No banner or interstitial is ever shown and rewards are granted without a video.
    /// Also set when the run's ad network is switched off (services settings, mode "off").
    bool noAds = false;
    bool rewardEarned = false;
    bool isBannerShowing = false;
    /// Consecutive load failures, shared by interstitial and rewarded ads.
    int retryAttempt = 0;
    AdReward rewardOption = AdReward::StarLost;
    int quantity = 0;
    bool clickedBanner = false;
    bool isIntersShowing = false;
    bool isRewardShowing = false;
    /// Consent gating is switched on (by remote configuration).
    bool cmp = false;
    /// Level numbers at which consent is asked again (remote configuration).
    std::vector<int> SettingShowCMP;

    /// Consent settled, so ads may be loaded: "cmp_accept" stored above 0.
    bool CMP_ACCEPT() const;
    /// Stores 1 for true and -1 for false under "cmp_accept".
    void SetCMP_ACCEPT(bool accepted);

    /// On creation: a second manager destroys its object; the first becomes `instance`.
    void Awake() override;
    /// First frame: asks the consent SDK for main-thread callbacks, then starts the SDK.
    void Start() override;
    /// Clears `instance` when it is this one. Must not start sequences.
    void OnDestroy() override;

    // --- what the game calls -----------------------------------------------------------
    void ShowBanner(bool isShow);
    void ShowInterstitial();
    void ShowRewarded(AdReward option, int quantityNum);
    /// Subscribes the ad notifications (once per run) and requests the banner and an
    /// interstitial; called once consent is settled.
    void InitLoadAds();
    /// Shows a short toast on the platform's UI thread.
    void showToastOnUiThread(const std::string& toastString);
    /// Clears the interstitial's showing flag 2 s after it closed (a timed sequence).
    qb::Sequence DelayInters();
    /// Clears the rewarded video's showing flag 2 s after it closed (a timed sequence).
    qb::Sequence DelayReward();

    // --- consent gating (ConsentGating.cpp) ----------------------------------------------
    static bool HasAttribute(const std::string& input, int index);
    static bool HasConsentFor(const std::vector<int>& purposes, const std::string& purposeConsent,
                              bool hasVendorConsent);
    static bool HasConsentOrLegitimateInterestFor(const std::vector<int>& purposes,
                                                  const std::string& purposeConsent,
                                                  const std::string& purposeLI,
                                                  bool hasVendorConsent, bool hasVendorLI);
    /// The stored TCF strings allow ads (purpose 1 consented; 2, 7, 9, 10 by consent or
    /// legitimate interest; vendor 755).
    bool CanShowAds() const;
    /// As CanShowAds, with purposes 1, 3 and 4 consented.
    bool CanShowPersonalizedAds() const;
    /// The additional-consent string names provider 2878.
    bool isCMPConsent() const;
    /// "IABTCF_gdprApplies" is 1.
    bool IsGDPR() const;
    bool isCheckLevel_With_CMP_Firebase(int level) const;
    /// Start-up consent flow, after remote configuration turned gating on.
    void StarCMP_Admod();
    /// Completion of a consent-information update.
    void OnConsentInfoUpdated(const std::optional<qb::FormError>& consentError);
    /// Forgets the consent and asks again.
    void ResetCMP_Admod();
    /// Asks again unless the stored strings allow both ads and personalised ads.
    void CheckReloadCMP();
    /// The win sequence's consent check for levels listed in SettingShowCMP.
    void CheckReloadCMP_With_Level(int level, std::function<void(bool)> actionResult);
    /// The settings panel's "Privacy options": the consent form again, whatever is stored.
    void ShowPrivacyOptions();

    // --- SDK notifications ---------------------------------------------------------------
    void SdkInitializationCompletedEvent();
    void ImpressionDataReadyEvent(const qb::ImpressionData& impressionData);
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const qb::AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const qb::AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const qb::AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void RewardedVideoAdLoadFailedEvent(const qb::AdError& error);
    void RewardedVideoAdReadyEvent();
    void RewardedVideoAdOpenedEvent();
    /// The rewarded video closed: grants the pending reward once it was earned.
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdRewardedEvent(const std::string& placement);
    void RewardedVideoAdShowFailedEvent(const qb::AdError& error);

  private:
    void InitIronSource();
    void InitializeBannerIronSource();
    void InitializeIntertitialIronSource();
    void InitializeVideoReawardIronSource();
    void LoadIntertitialIronSource();
    qb::Sequence RetryLoadInterstitial(double seconds);
    void GrantReward();
    void ShowConsentForm(bool privacyOptions);
    /// Reads and logs the TCF strings, as CanShowAds and CanShowPersonalizedAds do.
    bool CheckTcf(const char* prefix, bool personalised) const;
    bool Online() const;
    qb::AdMediation* Sdk() const;
    AdRequestRecord* Record() const;

    bool adsSubscribed_ = false;
    int rewardedRequest_ = -1;  // the request record of the video on screen
};
