/*
 * Runs the game's ads on the mediation SDK: start-up and consent, then banner, interstitial and
 * rewarded video. `Start` initialises the SDK; when that completes and consent is stored,
 * `InitLoadAds` subscribes the handlers once and requests the first ads. The show methods decide
 * whether an ad may appear and add to the request record, and SDK events later update the showing
 * flags, the retries and the rewarded outcome. A reward is paid when the video closes, using the
 * option and quantity kept by `ShowRewarded`. `noAds` stops banners and interstitials, while
 * rewards are then paid without a video.
 */
#include "services/AppLovinInitializer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/AttemptCalls.h"
#include "level/GameController.h"
#include "menus/UICustomize.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/NetworkReachability.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"
#include "services/AdRequestRecord.h"
#include "services/LogEventManager.h"
#include "services/WaitForInters.h"

// Set in Awake by the first component and cleared when that same one is destroyed.
AppLovinInitializer* AppLovinInitializer::instance = nullptr;

namespace {

constexpr const char* kConsentKey = "cmp_accept";
constexpr int kMaxRetryExponent = 6;

// A level is being played while its controller neither won, nor pauses, nor tears down.
bool LevelInPlay() {
    const GameController* gcon = GameController::gcon;
    return gcon && !gcon->victory && !gcon->pausing;
}

}  // namespace

bool AppLovinInitializer::CMP_ACCEPT() const {
    PrefServices* services = PrefServices::Of(runtime());
    // Only a value above 0 counts as accepted; a missing key, a stored -1 and missing services all
    // read as not accepted.
    return services && services->store().GetInt(kConsentKey, -1) > 0;
}

void AppLovinInitializer::SetCMP_ACCEPT(bool accepted) {
    if (PrefServices* services = PrefServices::Of(runtime())) {
        // A refusal is stored as -1, the same value the getter falls back to, so `CMP_ACCEPT`
        // alone cannot tell a refusal from a choice not yet made.
        services->store().SetInt(kConsentKey, accepted ? 1 : -1);
    }
}

qb::AdMediation* AppLovinInitializer::Sdk() const {
    return qb::AdMediation::Of(runtime());
}

AdRequestRecord* AppLovinInitializer::Record() const {
    return AdRequestRecord::Of(runtime());
}

bool AppLovinInitializer::Online() const {
    return qb::NetworkReachability::Reachable(runtime());
}

void AppLovinInitializer::Awake() {
    // A second component removes its whole game object, not just itself, and leaves the first in
    // charge.
    if (instance && instance != this) {
        qb::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void AppLovinInitializer::Start() {
    // Keeps a duplicate from initialising the SDK again, should it still reach Start.
    if (instance != this) return;
    if (qb::ConsentSdk* consent = qb::ConsentSdk::Of(runtime()))
        consent->SetCallbacksOnMainThread(true);
    InitIronSource();
}

void AppLovinInitializer::OnDestroy() {
    // A duplicate on its way out must not clear the pointer to the live instance.
    if (instance == this) instance = nullptr;
}

// --- start-up ----------------------------------------------------------------------------

void AppLovinInitializer::InitIronSource() {
    qb::AdMediation* sdk = Sdk();
    qb::LogInfo("ads: starting the ad-mediation SDK");
    // Without an SDK nothing is subscribed or loaded. The show methods test for null again, so
    // they can still be called in such a run.
    if (!sdk) {
        qb::LogError("ads: no ad-mediation SDK in this run");
        return;
    }
    sdk->SetClientSideCallbacks(true);
    qb::LogInfo("ads: advertising id " + sdk->AdvertisingId());
    sdk->ValidateIntegration();
    qb::LogInfo("ads: engine version quellbrook-runtime 1");
    sdk->Init(sdkKey);
    sdk->ShouldTrackNetworkState(true);
    sdk->ValidateIntegration();
    // Before any choice is stored the SDK starts consented (its loads wait for the gating
    // anyway); once the player has chosen, it is told that choice, never a blanket yes.
    PrefServices* services = PrefServices::Of(runtime());
    // The key's presence marks a choice; what was chosen is then read by `isCMPConsent`.
    const bool choiceStored = services && services->store().HasKey("IABTCF_AddtlConsent");
    sdk->SetConsent(choiceStored ? isCMPConsent() : true);
    sdk->SetMetaData("do_not_sell", "false");
    sdk->SetMetaData("Facebook_IS_CacheFlag", "IMAGE");
    sdk->SetAdaptersDebug(true);
    // Handlers capture a Ref and test it instead of holding `this`, so an event that arrives after
    // this component is destroyed does nothing. The other subscriptions below follow the same
    // pattern.
    const qb::Ref<AppLovinInitializer> self(this);
    sdk->SubscribeImpressionDataReady([self](const qb::ImpressionData& data) {
        if (self) self->ImpressionDataReadyEvent(data);
    });
    sdk->SubscribeInitializationCompleted([self] {
        if (self) self->SdkInitializationCompletedEvent();
    });
}

void AppLovinInitializer::SdkInitializationCompletedEvent() {
    qb::LogInfo("ads: SDK initialisation completed");
    // Without accepted consent nothing is loaded here, and the ads wait for a later call of
    // `InitLoadAds`.
    if (CMP_ACCEPT()) InitLoadAds();
}

void AppLovinInitializer::InitLoadAds() {
    if (!Sdk()) return;
    // Handlers are subscribed on the first call only, as a second subscription could have an event
    // handled twice. Later calls just request a banner and, unless one is ready, an interstitial.
    if (adsSubscribed_) {
        Sdk()->LoadBanner(qb::AdMediation::BannerSize::Smart,
                          qb::AdMediation::BannerPosition::Bottom);
        LoadIntertitialIronSource();
        return;
    }
    adsSubscribed_ = true;
    InitializeBannerIronSource();
    InitializeIntertitialIronSource();
    InitializeVideoReawardIronSource();
}

void AppLovinInitializer::ImpressionDataReadyEvent(const qb::ImpressionData& impressionData) {
    // Both calls receive a pointer to the callback's argument, which need not outlive this method.
    LogEventManager::sendRevAdjust(&impressionData);
    LogEventManager::OnPaidEvent(&impressionData);
}

// --- banner ------------------------------------------------------------------------------

void AppLovinInitializer::InitializeBannerIronSource() {
    const qb::Ref<AppLovinInitializer> self(this);
    qb::BannerEvents events;
    events.loaded = [self] {
        if (self) self->BannerAdLoadedEvent();
    };
    events.loadFailed = [self](const qb::AdError& e) {
        if (self) self->BannerAdLoadFailedEvent(e);
    };
    events.clicked = [self] {
        if (self) self->BannerAdClickedEvent();
    };
    events.screenPresented = [self] {
        if (self) self->BannerAdScreenPresentedEvent();
    };
    events.screenDismissed = [self] {
        if (self) self->BannerAdScreenDismissedEvent();
    };
    events.leftApplication = [self] {
        if (self) self->BannerAdLeftApplicationEvent();
    };
    // The handlers go in before the load is requested, so even an immediate result finds them.
    Sdk()->SubscribeBanner(std::move(events));
    Sdk()->LoadBanner(qb::AdMediation::BannerSize::Smart, qb::AdMediation::BannerPosition::Bottom);
}

void AppLovinInitializer::BannerAdLoadedEvent() {
    qb::LogInfo("ads: banner loaded");
}

void AppLovinInitializer::BannerAdLoadFailedEvent(const qb::AdError& error) {
    // The failure is tracked only while online, which keeps a lost connection from counting as an
    // ad problem; the log line is written either way.
    if (Online()) LogEventManager::TrackEvent("BANNER_ADS_LOAD_FAIL");
    qb::LogInfo("ads: banner load failed, code " + std::to_string(error.code) + ": " +
                error.description);
}

void AppLovinInitializer::BannerAdClickedEvent() {
    qb::LogInfo("ads: banner clicked");
    clickedBanner = true;
}

void AppLovinInitializer::BannerAdScreenPresentedEvent() {
    qb::LogInfo("ads: banner screen presented");
}

void AppLovinInitializer::BannerAdScreenDismissedEvent() {
    qb::LogInfo("ads: banner screen dismissed");
}

void AppLovinInitializer::BannerAdLeftApplicationEvent() {
    qb::LogInfo("ads: banner left the application");
}

void AppLovinInitializer::ShowBanner(bool isShow) {
    if (noAds || !Sdk()) return;
    if (isShow) {
        // `isBannerShowing` makes repeated calls harmless: a second show neither displays again
        // nor adds another event or record entry, and a hide without a shown banner does nothing.
        if (isBannerShowing) return;
        Sdk()->DisplayBanner();
        isBannerShowing = true;
        LogEventManager::TrackEvent("BANNER_ADS");
        if (AdRequestRecord* record = Record()) record->Add("banner", "shown", qb::Time().time);
    } else if (isBannerShowing) {
        Sdk()->HideBanner();
        isBannerShowing = false;
    }
}

// --- interstitial ------------------------------------------------------------------------

void AppLovinInitializer::InitializeIntertitialIronSource() {
    LoadIntertitialIronSource();
    const qb::Ref<AppLovinInitializer> self(this);
    qb::InterstitialEvents events;
    events.ready = [self] {
        if (self) self->InterstitialAdReadyEvent();
    };
    events.loadFailed = [self](const qb::AdError& e) {
        if (self) self->InterstitialAdLoadFailedEvent(e);
    };
    events.showSucceeded = [self] {
        if (self) self->InterstitialAdShowSucceededEvent();
    };
    events.showFailed = [self](const qb::AdError& e) {
        if (self) self->InterstitialAdShowFailedEvent(e);
    };
    events.clicked = [self] {
        if (self) self->InterstitialAdClickedEvent();
    };
    events.opened = [self] {
        if (self) self->InterstitialAdOpenedEvent();
    };
    events.closed = [self] {
        if (self) self->InterstitialAdClosedEvent();
    };
    Sdk()->SubscribeInterstitial(std::move(events));
}

void AppLovinInitializer::LoadIntertitialIronSource() {
    qb::AdMediation* sdk = Sdk();
    // Callers need not check first: an interstitial that is already loaded is kept and no new one
    // is requested.
    if (sdk && !sdk->IsInterstitialReady()) sdk->LoadInterstitial();
}

qb::Sequence AppLovinInitializer::RetryLoadInterstitial(double seconds) {
    // The sequence is suspended for the wait while the game runs on. If the new load fails as
    // well, the load-failed event starts the next wait.
    co_await qb::Wait(seconds);
    LoadIntertitialIronSource();
}

void AppLovinInitializer::InterstitialAdReadyEvent() {
    qb::LogInfo("ads: interstitial ready");
    // A successful load starts the back-off over.
    retryAttempt = 0;
}

void AppLovinInitializer::InterstitialAdLoadFailedEvent(const qb::AdError& error) {
    qb::LogInfo("ads: interstitial load failed, code " + std::to_string(error.code) + ": " +
                error.description);
    if (Online()) LogEventManager::TrackEvent("INTERSTITIAL_ADS_LOAD_FAIL");
    ++retryAttempt;
    // The wait doubles with the attempt number and stops growing at the sixth: attempt 1 waits 2
    // s, attempt 3 waits 8 s, attempt 6 and later 64 s.
    const double delay = std::pow(2.0, std::min(kMaxRetryExponent, retryAttempt));
    StartSequence(RetryLoadInterstitial(delay));
}

void AppLovinInitializer::InterstitialAdShowSucceededEvent() {
    isIntersShowing = true;
}

void AppLovinInitializer::InterstitialAdShowFailedEvent(const qb::AdError& error) {
    qb::LogInfo("ads: interstitial show failed, code " + std::to_string(error.code) + ": " +
                error.description);
    // No ad covered the screen, so the flag drops at once instead of after the delay used on
    // closing.
    isIntersShowing = false;
    LoadIntertitialIronSource();
}

void AppLovinInitializer::InterstitialAdClickedEvent() {}

void AppLovinInitializer::InterstitialAdOpenedEvent() {
    qb::LogInfo("ads: interstitial opened");
    isIntersShowing = true;
}

void AppLovinInitializer::InterstitialAdClosedEvent() {
    // The showing flag stays up for two more seconds, so code that reads it still counts the
    // moments just after closing as part of the ad.
    StartSequence(DelayInters());
    // Restarting here measures the pause between interstitials from the close of the last one, not
    // from its opening.
    if (WaitForInters::instance) WaitForInters::instance->restart();
    LoadIntertitialIronSource();
}

void AppLovinInitializer::ShowInterstitial() {
    // With ads turned off the request leaves no trace in the record either.
    if (noAds) return;
    qb::LogInfo("interstitial requested");
    AdRequestRecord* record = Record();
    const double now = qb::Time().time;
    // The lambda returns void, so `return note(...)` files the outcome and leaves the method in
    // one statement. Past the `noAds` check each path files exactly one outcome.
    auto note = [&](const char* outcome) {
        if (record) record->Add("interstitial", outcome, now);
    };
    qb::AdMediation* sdk = Sdk();
    if (!sdk) return note("no fill");
    // Full-screen ads wait for the level to end; they never cover a level being played.
    if (LevelInPlay()) return note("level in play");
    if (sdk->IsInterstitialReady()) {
        // The cooldown is tested only when an ad is ready. During a cooldown without a loaded ad,
        // the outcome is therefore "no fill" or "offline", not "cooldown".
        if (WaitForInters::instance && !WaitForInters::instance->Ready()) return note("cooldown");
        sdk->ShowInterstitial();
        isIntersShowing = true;
        LogEventManager::TrackEvent("INTERSTITIAL_ADS");
        return note("shown");
    }
    // Reached when no ad is loaded; the connection decides whether that counts as a tracked error
    // or just as being offline.
    if (Online()) {
        LogEventManager::TrackEvent("INTERSTITIAL_ADS_ERROR");
        return note("no fill");
    }
    note("offline");
}

// --- rewarded video ----------------------------------------------------------------------

void AppLovinInitializer::InitializeVideoReawardIronSource() {
    // Only subscribes: unlike the banner and interstitial set-up, no load is requested here.
    const qb::Ref<AppLovinInitializer> self(this);
    qb::RewardedEvents events;
    events.loadFailed = [self](const qb::AdError& e) {
        if (self) self->RewardedVideoAdLoadFailedEvent(e);
    };
    events.ready = [self] {
        if (self) self->RewardedVideoAdReadyEvent();
    };
    events.opened = [self] {
        if (self) self->RewardedVideoAdOpenedEvent();
    };
    events.closed = [self] {
        if (self) self->RewardedVideoAdClosedEvent();
    };
    events.availabilityChanged = [self](bool available) {
        if (self) self->RewardedVideoAvailabilityChangedEvent(available);
    };
    events.rewarded = [self](const std::string& placement) {
        if (self) self->RewardedVideoAdRewardedEvent(placement);
    };
    events.showFailed = [self](const qb::AdError& e) {
        if (self) self->RewardedVideoAdShowFailedEvent(e);
    };
    Sdk()->SubscribeRewarded(std::move(events));
}

void AppLovinInitializer::RewardedVideoAdLoadFailedEvent(const qb::AdError& error) {
    qb::LogInfo("ads: rewarded load failed, code " + std::to_string(error.code) + ": " +
                error.description);
    if (Online()) LogEventManager::TrackEvent("REWARDED_ADS_LOAD_FAIL");
    ++retryAttempt;
}

void AppLovinInitializer::RewardedVideoAdReadyEvent() {
    retryAttempt = 0;
}

void AppLovinInitializer::RewardedVideoAdOpenedEvent() {
    isRewardShowing = true;
}

void AppLovinInitializer::RewardedVideoAvailabilityChangedEvent(bool /*available*/) {}

void AppLovinInitializer::RewardedVideoAdRewardedEvent(const std::string& placement) {
    qb::LogInfo("ads: rewarded video watched (" + placement + ")");
    // Payment waits for the closed event, which reads this flag, so this event has to arrive
    // before that one.
    rewardEarned = true;
}

void AppLovinInitializer::RewardedVideoAdShowFailedEvent(const qb::AdError& error) {
    qb::LogInfo("ads: rewarded show failed, code " + std::to_string(error.code) + ": " +
                error.description);
    isRewardShowing = false;
    // Replaces the "shown" noted when the video was requested. Dropping the index afterwards keeps
    // a later event from changing this entry again.
    if (AdRequestRecord* record = Record()) record->SetOutcome(rewardedRequest_, "no fill");
    rewardedRequest_ = -1;
}

void AppLovinInitializer::RewardedVideoAdClosedEvent() {
    StartSequence(DelayReward());
    // A reward paid under `noAds` also comes through here, but has no index of its own because its
    // entry was already filed as "rewarded".
    if (AdRequestRecord* record = Record(); record && rewardedRequest_ >= 0)
        record->SetOutcome(rewardedRequest_, rewardEarned ? "rewarded" : "closed early");
    rewardedRequest_ = -1;
    // A video closed early leaves the flag false, so nothing is paid.
    if (rewardEarned) GrantReward();
}

void AppLovinInitializer::ShowRewarded(AdReward option, int quantityNum) {
    AdRequestRecord* record = Record();
    const double now = qb::Time().time;
    auto note = [&](const char* outcome) {
        // Gives the index of the new entry, or -1 without a record, which the later outcome
        // updates ignore.
        return record ? record->Add("rewarded", outcome, now) : -1;
    };
    // Blocks only when consent is not accepted and `cmp` is set. Returning before the assignments
    // below leaves the option and quantity of the previous request untouched.
    if (!CMP_ACCEPT() && cmp) {
        note("blocked by consent");
        CheckReloadCMP();
        return;
    }
    // Kept in members because the closed event carries no arguments, yet `GrantReward` needs to
    // know what to pay.
    rewardOption = option;
    quantity = quantityNum;
    qb::AdMediation* sdk = Sdk();
    // Tested before the SDK, so it works offline and without one. Calling the closed handler
    // directly with the flag set sends the payment down the same path as a watched video.
    if (noAds) {
        note("rewarded");
        rewardEarned = true;
        RewardedVideoAdClosedEvent();
    } else if (sdk && sdk->IsRewardedVideoAvailable()) {
        // Clears what the previous video left behind; otherwise closing this one early would still
        // pay.
        rewardEarned = false;
        isRewardShowing = true;
        sdk->ShowRewardedVideo();
        LogEventManager::TrackEvent("VIDEO_REWARD");
        // The index is kept so that closing or a failed show can replace "shown" with the final
        // outcome.
        rewardedRequest_ = note("shown");
    } else if (Online()) {
        LogEventManager::TrackEvent("VIDEO_REWARD_ERROR");
        note("no fill");
    } else {
        note("offline");
        showToastOnUiThread("No Internet");
    }
}

void AppLovinInitializer::GrantReward() {
    // Level rewards are posted as attempt calls, so no level object is touched from here, while
    // coins go directly to the progress store. `quantity` matters for coins only.
    switch (rewardOption) {
        case AdReward::StarLost:
            AttemptCalls::Of(runtime()).Post(AttemptCall::EarnStarLost);
            break;
        case AdReward::DoubleWin:
            AttemptCalls::Of(runtime()).Post(AttemptCall::EarnDoubleCollect);
            break;
        case AdReward::Hint:
            AttemptCalls::Of(runtime()).Post(AttemptCall::ShowHint);
            break;
        case AdReward::SkipLevel:
            AttemptCalls::Of(runtime()).Post(AttemptCall::SkipLevel);
            break;
        case AdReward::AddCoin:
            if (PrefManager* pref = PrefManager::pref) {
                pref->AddGold(quantity);
                qb::GameObject* shop = pref->shopPop.get();
                // The popup may be unset or lack this panel. The coins are already added by then,
                // so only the shop's refresh is skipped.
                if (UICustomize* panel = shop ? shop->GetComponent<UICustomize>() : nullptr)
                    panel->ReloadShop();
            }
            break;
    }
}

// --- shared ------------------------------------------------------------------------------

void AppLovinInitializer::showToastOnUiThread(const std::string& toastString) {
    if (PrefServices* services = PrefServices::Of(runtime())) services->ShowToast(toastString);
}

qb::Sequence AppLovinInitializer::DelayInters() {
    co_await qb::Wait(2.0);
    isIntersShowing = false;
}

qb::Sequence AppLovinInitializer::DelayReward() {
    co_await qb::Wait(2.0);
    isRewardShowing = false;
}
