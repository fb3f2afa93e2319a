/*
 * Simulates an ad network with three units, each moving from None through Loading to Ready; the
 * interstitial and the rewarded video go on to Showing and back to None when closed. Calls change
 * the state at once but post their notifications to one callback queue, which EndFrame delivers,
 * so EndFrame has to run every frame for loads to finish. The interstitial and the rewarded video
 * share showingKind_ and shownAt_, so one of them at most is on screen, while the banner is
 * tracked apart from them.
 */
#include "platform/sdk/DesktopAdNetwork.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/sdk/NetworkReachability.h"

namespace qb {

namespace {

constexpr const char* kNetworkName = "desktop_test";
constexpr double kInitSeconds = 0.2;

// Handlers are optional, and calling an empty std::function would throw.
template <class F, class... Args>
void Fire(const F& handler, Args&&... args) {
    if (handler) handler(std::forward<Args>(args)...);
}

}  // namespace

DesktopAdNetwork::DesktopAdNetwork(Runtime& rt, const DesktopServicesSettings& settings)
    : rt_(rt), settings_(settings) {}

double DesktopAdNetwork::Now() const {
    return rt_.clock().realtimeSinceStartup;
}

std::string DesktopAdNetwork::AdvertisingId() const {
    // A desktop has no advertising id; the all-zero id is what a phone reports when the
    // player has limited ad tracking.
    return "00000000-0000-0000-0000-000000000000";
}

void DesktopAdNetwork::ValidateIntegration() {
    rt_.log().Info(std::string("ad network: ") + kNetworkName + " adapter - VERIFIED (test ads" +
                   (settings_.mode == DesktopServicesSettings::AdMode::Test ? "" : ", ads off") +
                   ")");
}

void DesktopAdNetwork::Init(const std::string& appKey) {
    rt_.log().Info("ad network: init with app key '" + appKey + "'");
    callbacks_.Post(kInitSeconds, [this] {
        initialised_ = true;
        Fire(onInitialised_);
        // Covers a game that subscribed before initialisation finished; SubscribeRewarded covers
        // the opposite order, so the first load starts either way.
        if (rewarded_.subscribed) LoadRewarded();
    });
}

void DesktopAdNetwork::SetMetaData(const std::string& key, const std::string& value) {
    rt_.log().Info("ad network: meta data " + key + " = " + value);
}

void DesktopAdNetwork::SubscribeInitializationCompleted(std::function<void()> handler) {
    onInitialised_ = std::move(handler);
}

void DesktopAdNetwork::SubscribeImpressionDataReady(
    std::function<void(const ImpressionData&)> handler) {
    onImpression_ = std::move(handler);
}

void DesktopAdNetwork::SubscribeInterstitial(InterstitialEvents events) {
    interstitial_.events = std::move(events);
}

void DesktopAdNetwork::SubscribeRewarded(RewardedEvents events) {
    rewarded_.events = std::move(events);
    rewarded_.subscribed = true;
    if (initialised_) LoadRewarded();
}

// Shared by all three units. The answer gets null when the ad loaded, or an error that lives only
// for the duration of the call. The posted callback holds the unit by reference, so the unit must
// outlive the queue's use of it.
void DesktopAdNetwork::StartLoad(Unit& unit, const AdUnitSettings& s,
                                 std::function<void(const AdError*)> answer) {
    unit.state = State::Loading;
    const int attempt = ++unit.loads;
    // Reachability and fill are decided when the load starts; a connection change during the
    // latency doesn't alter the answer.
    const bool online = NetworkReachability::Reachable(rt_);
    // With noFillFirst at 2, attempts 1 and 2 find no ad and attempt 3 is the first that can fill.
    const bool fill = online && !s.noFill && attempt > s.noFillFirst;
    callbacks_.Post(s.latency, [&unit, online, fill, answer = std::move(answer)] {
        if (unit.state != State::Loading) return;
        if (fill) {
            unit.state = State::Ready;
            answer(nullptr);
            return;
        }
        // Reset before the answer runs, so a loadFailed handler can start a new load straight
        // away.
        unit.state = State::None;
        const AdError error = online ? AdError{kNoFill, "No ads to show"}
                                     : AdError{kNoInternet, "No internet connection"};
        answer(&error);
    });
}

bool DesktopAdNetwork::IsInterstitialReady() const {
    return interstitial_.state == State::Ready;
}

void DesktopAdNetwork::LoadInterstitial() {
    // Ignored while an ad is loading, ready or showing, so repeated calls don't use up attempts.
    if (interstitial_.state != State::None) return;
    StartLoad(interstitial_, settings_.interstitial, [this](const AdError* error) {
        if (error) {
            Fire(interstitial_.events.loadFailed, *error);
        } else {
            Fire(interstitial_.events.ready);
        }
    });
}

void DesktopAdNetwork::ShowInterstitial() {
    // The refusal is posted too, so showFailed doesn't run inside the caller's own call.
    if (interstitial_.state != State::Ready || showingKind_ != Kind::None) {
        callbacks_.Post(0.0, [this] {
            Fire(interstitial_.events.showFailed, AdError{kNothingToShow, "No ad to show"});
        });
        return;
    }
    // State and start time are set now, not in the callback, so a second show call in the same
    // frame is refused.
    interstitial_.state = State::Showing;
    showingKind_ = Kind::Interstitial;
    shownAt_ = Now();
    callbacks_.Post(0.0, [this] {
        Fire(interstitial_.events.opened);
        Fire(interstitial_.events.showSucceeded);
        Impression("interstitial", "DefaultInterstitial", settings_.interstitial.revenue);
    });
}

void DesktopAdNetwork::LoadRewarded() {
    if (rewarded_.state != State::None) return;
    StartLoad(rewarded_, settings_.rewarded, [this](const AdError* error) {
        if (error) {
            Fire(rewarded_.events.loadFailed, *error);
            Fire(rewarded_.events.availabilityChanged, false);
            // Keeps trying after each failure, which is how a rewarded video becomes available
            // without the game asking.
            callbacks_.Post(kRewardedReloadDelay, [this] { LoadRewarded(); });
        } else {
            Fire(rewarded_.events.ready);
            Fire(rewarded_.events.availabilityChanged, true);
        }
    });
}

bool DesktopAdNetwork::IsRewardedVideoAvailable() const {
    return rewarded_.state == State::Ready;
}

void DesktopAdNetwork::ShowRewardedVideo() {
    if (rewarded_.state != State::Ready || showingKind_ != Kind::None) {
        callbacks_.Post(0.0, [this] {
            Fire(rewarded_.events.showFailed, AdError{kNothingToShow, "No ad to show"});
        });
        return;
    }
    rewarded_.state = State::Showing;
    showingKind_ = Kind::Rewarded;
    shownAt_ = Now();
    rewardReached_ = false;
    callbacks_.Post(0.0, [this] {
        Fire(rewarded_.events.opened);
        Fire(rewarded_.events.availabilityChanged, false);
        Impression("rewarded_video", "DefaultRewardedVideo", settings_.rewarded.revenue);
    });
}

void DesktopAdNetwork::LoadBanner(BannerSize, BannerPosition) {
    // Unlike the interstitial, a banner that is already Ready can be loaded again, and each load
    // may report one new impression.
    if (banner_.state == State::Loading) return;
    banner_.impressionSent = false;
    StartLoad(banner_, settings_.banner, [this](const AdError* error) {
        if (error) {
            Fire(banner_.events.loadFailed, *error);
            return;
        }
        Fire(banner_.events.loaded);
        // An impression needs the banner both loaded and displayed. This handles a load that ends
        // after DisplayBanner; DisplayBanner handles the reverse, and impressionSent keeps the two
        // from both reporting.
        if (banner_.displayed && !banner_.impressionSent) {
            banner_.impressionSent = true;
            Impression("banner", "DefaultBanner", settings_.banner.revenue);
        }
    });
}

void DesktopAdNetwork::DisplayBanner() {
    banner_.displayed = true;
    if (banner_.state == State::Ready && !banner_.impressionSent) {
        banner_.impressionSent = true;
        callbacks_.Post(
            0.0, [this] { Impression("banner", "DefaultBanner", settings_.banner.revenue); });
    }
}

void DesktopAdNetwork::HideBanner() {
    banner_.displayed = false;
}

void DesktopAdNetwork::ClickBanner() {
    if (!bannerVisible()) return;
    callbacks_.Post(0.0, [this] { Fire(banner_.events.clicked); });
}

void DesktopAdNetwork::Impression(const char* unit, const char* placement, double revenue) {
    Fire(onImpression_, ImpressionData{unit, placement, kNetworkName, revenue});
}

DesktopAdNetwork::Showing DesktopAdNetwork::showing() const {
    Showing s;
    s.kind = showingKind_;
    if (showingKind_ == Kind::None) return s;
    s.seconds = Now() - shownAt_;
    if (showingKind_ == Kind::Interstitial) {
        s.closeable = s.seconds >= settings_.interstitialCloseAfter;
    } else {
        s.closeable = true;  // a rewarded video can always be left, without its reward
        // With rewardedSeconds at 30, 12 seconds of watching leave 18, and the value stays at 0
        // once the time is over.
        s.secondsLeft = std::max(0.0, settings_.rewardedSeconds - s.seconds);
        s.rewardReached = rewardReached_;
    }
    return s;
}

// Returns false and changes nothing when no ad is showing or the interstitial can't be closed yet.
bool DesktopAdNetwork::Close() {
    const Showing s = showing();
    if (s.kind == Kind::None || !s.closeable) return false;
    showingKind_ = Kind::None;
    if (s.kind == Kind::Interstitial) {
        interstitial_.state = State::None;
        callbacks_.Post(0.0, [this] { Fire(interstitial_.events.closed); });
    } else {
        rewarded_.state = State::None;
        // The next rewarded load starts after the closed handler has run; an interstitial waits
        // for the game to call LoadInterstitial.
        callbacks_.Post(0.0, [this] {
            Fire(rewarded_.events.closed);
            LoadRewarded();
        });
    }
    return true;
}

void DesktopAdNetwork::EndFrame() {
    if (showingKind_ == Kind::Rewarded && !rewardReached_ &&
        Now() - shownAt_ >= settings_.rewardedSeconds) {
        // The flag grants the reward once per showing. It is set only here, while the video is
        // still on screen, so closing before this check sees the full time forfeits the reward.
        rewardReached_ = true;
        callbacks_.Post(0.0, [this] { Fire(rewarded_.events.rewarded, "DefaultRewardedVideo"); });
    }
    // Runs after the reward check, so a reward reached this frame is already queued.
    callbacks_.Deliver(Now());
}

}  // namespace qb
