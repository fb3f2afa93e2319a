// What the game asks of an ad-mediation SDK: start-up options, consent, an interstitial,
// a rewarded video and a bottom banner, and the notifications that report on them. On a
// phone this wraps the mediation SDK; the desktop build ships DesktopAdNetwork. Every
// notification is delivered on the main thread, from the frame loop.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"

namespace qb {

class Runtime;

struct AdError {
    int code = 0;
    std::string description;
};

/// One ad shown to the player, as the SDK reports it for revenue.
struct ImpressionData {
    std::string adUnit;             // "interstitial", "rewarded_video", "banner"
    std::string placement;          // the placement the ad was shown in
    std::string adNetwork;          // the network that served it
    std::optional<double> revenue;  // US dollars, when the network reports it
};

struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> loadFailed;
    std::function<void()> clicked;
    std::function<void()> screenPresented;
    std::function<void()> screenDismissed;
    std::function<void()> leftApplication;
};

struct InterstitialEvents {
    std::function<void()> ready;
    std::function<void(const AdError&)> loadFailed;
    std::function<void()> showSucceeded;
    std::function<void(const AdError&)> showFailed;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
};

struct RewardedEvents {
    std::function<void(const AdError&)> loadFailed;
    std::function<void()> ready;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(bool available)> availabilityChanged;
    std::function<void(const std::string& placement)> rewarded;
    std::function<void(const AdError&)> showFailed;
};

class AdMediation : public EngineSystem {
  public:
    enum class BannerSize { Smart };
    enum class BannerPosition { Bottom };

    /// The SDK installed in the runtime, or null.
    static AdMediation* Of(const Runtime& rt);

    // Start-up.
    virtual void SetClientSideCallbacks(bool on) = 0;
    virtual std::string AdvertisingId() const = 0;
    /// Checks the SDK's adapters and logs what it finds.
    virtual void ValidateIntegration() = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void ShouldTrackNetworkState(bool on) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void SetAdaptersDebug(bool on) = 0;

    // Subscriptions: each replaces the group's handlers.
    virtual void SubscribeInitializationCompleted(std::function<void()> handler) = 0;
    virtual void SubscribeImpressionDataReady(
        std::function<void(const ImpressionData&)> handler) = 0;
    virtual void SubscribeBanner(BannerEvents events) = 0;
    virtual void SubscribeInterstitial(InterstitialEvents events) = 0;
    /// The SDK keeps a rewarded video available on its own from here on.
    virtual void SubscribeRewarded(RewardedEvents events) = 0;

    // Interstitial.
    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    // Rewarded video.
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    // Banner.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace qb
