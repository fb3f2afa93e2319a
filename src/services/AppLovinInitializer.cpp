#include "services/AppLovinInitializer.h"

#include <algorithm>
#include <string>

#include "level/AttemptCalls.h"
#include "platform/core/Runtime.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"

AppLovinInitializer* AppLovinInitializer::instance = nullptr;

namespace {
constexpr const char* kConsentKey = "cmp_accept";
}

bool AppLovinInitializer::CMP_ACCEPT() const {
    PrefServices* services = PrefServices::Of(runtime());
    return services && services->store().GetInt(kConsentKey, -1) > 0;
}

void AppLovinInitializer::SetCMP_ACCEPT(bool accepted) {
    if (PrefServices* services = PrefServices::Of(runtime())) {
        services->store().SetInt(kConsentKey, accepted ? 1 : -1);
    }
}

void AppLovinInitializer::Awake() {
    if (instance && instance != this) {
        qb::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void AppLovinInitializer::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AppLovinInitializer::ShowBanner(bool isShow) {
    if (noAds) return;
    // Without an ad-mediation SDK no banner was ever loaded, so there is nothing to show.
    if (!isShow && isBannerShowing) isBannerShowing = false;
}

void AppLovinInitializer::ShowInterstitial() {
    if (noAds) return;
    qb::LogInfo("interstitial requested: no ad-mediation SDK in this build");
}

void AppLovinInitializer::ShowRewarded(AdReward option, int quantityNum) {
    if (!CMP_ACCEPT() && cmp) {
        CheckReloadCMP();
        return;
    }
    rewardOption = option;
    quantity = quantityNum;
    if (noAds) {
        rewardEarned = true;
        RewardedVideoAdClosedEvent();
        return;
    }
    qb::LogInfo("rewarded video requested: no ad-mediation SDK in this build");
}

void AppLovinInitializer::CheckReloadCMP() {
    qb::LogInfo("CMP: consent is asked again when a consent SDK is present");
}

void AppLovinInitializer::CheckReloadCMP_With_Level(int level,
                                                    std::function<void(bool)> /*actionResult*/) {
    if (std::find(SettingShowCMP.begin(), SettingShowCMP.end(), level) == SettingShowCMP.end()) {
        return;
    }
    CheckReloadCMP();
}

void AppLovinInitializer::RewardedVideoAdClosedEvent() {
    StartSequence(DelayReward());
    if (rewardEarned) GrantReward();
}

void AppLovinInitializer::GrantReward() {
    switch (rewardOption) {
        case AdReward::StarLost:
            AttemptCalls::Of(runtime()).Post(AttemptCall::EarnStarLost);
            break;
        case AdReward::DoubleWin:
            AttemptCalls::Of(runtime()).Post(AttemptCall::EarnDoubleCollect);
            break;
        case AdReward::AddCoin:
            // The shop refreshes its labels itself once it exists (skin shop).
            if (PrefManager::pref) PrefManager::pref->AddGold(quantity);
            break;
    }
}

qb::Sequence AppLovinInitializer::DelayInters() {
    co_await qb::Wait(2.0);
    isIntersShowing = false;
}

qb::Sequence AppLovinInitializer::DelayReward() {
    co_await qb::Wait(2.0);
    isRewardShowing = false;
}
