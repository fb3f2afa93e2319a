// The desktop ad network: test ads that the game draws itself, clearly labelled as test
// ads. Loads take the latency of the services settings and fill, fail with "no fill" or,
// while the network is unreachable, with "no internet". A shown interstitial can be
// closed once its close delay has passed; a rewarded video counts down and reports the
// reward at its end, and closing it earlier grants nothing. The banner, once displayed,
// is a strip at the bottom of the safe area. Every notification is delivered on the main
// thread at the end of a frame.
#pragma once

#include <functional>
#include <string>

#include "platform/sdk/AdMediation.h"
#include "platform/sdk/DesktopServicesSettings.h"
#include "platform/sdk/SdkCallbacks.h"

namespace qb {

class DesktopAdNetwork : public AdMediation {
  public:
    static constexpr int kNoFill = 509;
    static constexpr int kNoInternet = 520;
    static constexpr int kNothingToShow = 524;
    /// Real seconds before the network tries again to keep a rewarded video available.
    static constexpr double kRewardedReloadDelay = 10.0;

    enum class Kind { None, Interstitial, Rewarded };
    /// The full-screen ad on screen, for its overlay.
    struct Showing {
        Kind kind = Kind::None;
        double seconds = 0;          // real seconds on screen
        bool closeable = false;      // the close button is up
        double secondsLeft = 0;      // rewarded: until the reward
        bool rewardReached = false;  // rewarded: watched to the end
    };

    DesktopAdNetwork(Runtime& rt, const DesktopServicesSettings& settings);

    void SetClientSideCallbacks(bool) override {}
    std::string AdvertisingId() const override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;
    void ShouldTrackNetworkState(bool) override {}
    void SetConsent(bool consent) override { consent_ = consent; }
    void SetMetaData(const std::string& key, const std::string& value) override;
    void SetAdaptersDebug(bool) override {}
    void SubscribeInitializationCompleted(std::function<void()> handler) override;
    void SubscribeImpressionDataReady(std::function<void(const ImpressionData&)> handler) override;
    void SubscribeBanner(BannerEvents events) override { banner_.events = std::move(events); }
    void SubscribeInterstitial(InterstitialEvents events) override;
    void SubscribeRewarded(RewardedEvents events) override;
    bool IsInterstitialReady() const override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void EndFrame() override;

    // The overlays.
    Showing showing() const;
    /// The player closes the full-screen ad; refused (false) while an interstitial's close
    /// button is not up yet.
    bool Close();
    /// The banner is loaded and displayed.
    bool bannerVisible() const { return banner_.state == State::Ready && banner_.displayed; }
    void ClickBanner();
    bool consent() const { return consent_; }
    /// Interstitial loads requested so far (tests time the retries by it).
    int interstitialLoads() const { return interstitial_.loads; }
    const DesktopServicesSettings& settings() const { return settings_; }

  private:
    enum class State { None, Loading, Ready, Showing };
    struct Unit {
        State state = State::None;
        int loads = 0;
    };
    /// Starts a load of the unit; `answer` receives the error, or null for a fill.
    void StartLoad(Unit& unit, const AdUnitSettings& settings,
                   std::function<void(const AdError*)> answer);
    void LoadRewarded();
    void Impression(const char* unit, const char* placement, double revenue);
    double Now() const;

    Runtime& rt_;
    DesktopServicesSettings settings_;
    SdkCallbacks callbacks_;
    bool consent_ = false;
    bool initialised_ = false;
    std::function<void()> onInitialised_;
    std::function<void(const ImpressionData&)> onImpression_;
    struct InterstitialUnit : Unit {
        InterstitialEvents events;
    } interstitial_;
    struct RewardedUnit : Unit {
        RewardedEvents events;
        bool subscribed = false;
    } rewarded_;
    struct BannerUnit : Unit {
        BannerEvents events;
        bool displayed = false;
        bool impressionSent = false;
    } banner_;
    Kind showingKind_ = Kind::None;
    double shownAt_ = 0;
    bool rewardReached_ = false;
};

}  // namespace qb
