// The ad manager against the desktop ad network, on the headless virtual clock.
#include <cmath>

#include "ServicesFixture.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/DesktopJavaBridge.h"
#include "progress/PrefManager.h"
#include "services/LogEventManager.h"
#include "services/WaitForInters.h"

namespace {

// Shares two steps of an ad's life between the tests: waiting for an interstitial to load, with a
// limit of 5 virtual seconds, and closing whatever ad is showing.
class AdFlow : public ServicesFixture {
  protected:
    bool RunUntilReady() {
        return RunUntil([&] { return Network().IsInterstitialReady(); }, 5.0);
    }
    // Fails when the network refuses the close. The assertion leaves only this helper, so the
    // calling test runs on after a failure. The extra frame lets the game react before the caller
    // looks at its state.
    void CloseAd() {
        ASSERT_TRUE(Network().Close());
        RunFrames(1);
    }
};

// Makes three requests: one at the start, one about 20 s after the close and one just past 35 s.
// An ad is loaded before each of them, so only the cooldown can refuse.
TEST_F(AdFlow, AnInterstitialWaits35SecondsAfterTheLastOneClosed) {
    Configure(kInstantAds);
    Launch();
    ASSERT_TRUE(RunUntilReady());
    Ads().ShowInterstitial();
    RunFrames(1);
    EXPECT_EQ(Network().showing().kind, qb::DesktopAdNetwork::Kind::Interstitial);
    EXPECT_TRUE(Ads().isIntersShowing);
    CloseAd();
    ASSERT_TRUE(RunUntilReady()) << "a close loads the next one";

    // 20 s is well past the release of isIntersShowing but short of the 35 s cooldown, so the
    // refusal below cannot come from an ad still counted as showing.
    RunSeconds(20);
    Ads().ShowInterstitial();
    RunFrames(1);
    EXPECT_EQ(Network().showing().kind, qb::DesktopAdNetwork::Kind::None)
        << "a ready interstitial is kept while the cooldown runs";
    EXPECT_FALSE(Ads().isIntersShowing) << "released 2 s after the close";
    EXPECT_TRUE(Network().IsInterstitialReady());

    // 20 + 15.1 = 35.1 s since the close, just over the limit.
    RunSeconds(15.1);
    EXPECT_TRUE(WaitForInters::instance->Ready());
    Ads().ShowInterstitial();
    RunFrames(1);
    EXPECT_EQ(Network().showing().kind, qb::DesktopAdNetwork::Kind::Interstitial);
    // Every request leaves an outcome, refused or not, while INTERSTITIAL_ADS is counted only for
    // the two that were shown.
    EXPECT_EQ(Outcomes("interstitial"), (std::vector<std::string>{"shown", "cooldown", "shown"}));
    EXPECT_EQ(CountEvents("INTERSTITIAL_ADS"), 2);
}

// Measures the waits from outside, frame by frame, by watching the network's load counter and the
// manager's retryAttempt.
TEST_F(AdFlow, LoadFailuresRetryAfterDoublingWaitsUpTo64Seconds) {
    // The rewarded video never answers here, so only the interstitial counts failures.
    Configure(R"({"ads": {"mode": "test", "interstitial": {"latency": 0, "noFill": true},
                          "rewarded": {"latency": 600}}})");
    Launch({}, 0.0);
    // Each retry waits from the failure before it to the next load request.
    std::vector<double> waits;
    int failures = 0;
    int loads = 0;
    double failedAt = 0;
    // The seven waits add up to 2+4+8+16+32+64+64 = 190 s. The 400 s limit ends the loop if
    // retries stop, and it stays below the 600 s after which the rewarded video would answer.
    while (waits.size() < 7 && rt.clock().time < 400) {
        RunFrames(1);
        // Loads are checked before failures because with zero latency a request and its failure
        // can fall in the same frame. The wait must be taken against the previous failedAt before
        // that is overwritten.
        if (Network().interstitialLoads() != loads) {
            loads = Network().interstitialLoads();
            // The first load follows no failure, so it adds no wait.
            if (failures > 0) waits.push_back(rt.clock().time - failedAt);
        }
        // The instance can still be null in the first frames, since the loop starts right after
        // launch.
        if (AppLovinInitializer::instance && Ads().retryAttempt != failures) {
            failures = Ads().retryAttempt;
            failedAt = rt.clock().time;
        }
    }
    // The wait is 2 to the power of the attempt, with the exponent held at 6: attempt 1 gives 2 s,
    // attempt 6 gives 64 s and attempt 7 gives 64 s again.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    ASSERT_EQ(waits.size(), 7u);
    // Times are sampled once per frame, so each wait may be off by a frame or so.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(waits[i], expected[i], 0.05) << "retry " << i + 1;
    // The first load and its seven retries all failed.
    EXPECT_EQ(CountEvents("INTERSTITIAL_ADS_LOAD_FAIL"), 8);

    // A request with nothing loaded reports an error and requests nothing itself.
    const int before = Network().interstitialLoads();
    Ads().ShowInterstitial();
    EXPECT_EQ(Network().interstitialLoads(), before);
    EXPECT_EQ(CountEvents("INTERSTITIAL_ADS_ERROR"), 1);
}

// The two kinds of ad share one retryAttempt. The interstitial fails three times and fills on the
// fourth load, after waits of 2, 4 and 8 s, so about 14 s in. The rewarded video takes 20 s, which
// keeps the two resets apart.
TEST_F(AdFlow, AReadyAdOfEitherKindStartsTheBackOffAgain) {
    Configure(R"({"ads": {"mode": "test", "interstitial": {"latency": 0, "noFillFirst": 3},
                          "rewarded": {"latency": 20}}})");
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Ads().retryAttempt == 3; }, 30));
    // The third failure is followed by a wait of 8 s, which the limit of 10 s covers.
    ASSERT_TRUE(RunUntil([&] { return Network().IsInterstitialReady(); }, 10.0));
    EXPECT_EQ(Ads().retryAttempt, 0) << "interstitial ready";

    // Set by hand, because the interstitial has already cleared the counter. A zero after this can
    // only come from the rewarded video.
    Ads().retryAttempt = 4;
    ASSERT_TRUE(RunUntil([&] { return Network().IsRewardedVideoAvailable(); }, 30));
    EXPECT_EQ(Ads().retryAttempt, 0) << "rewarded ready";
}

TEST_F(AdFlow, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    Configure(kInstantAds);
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Network().IsRewardedVideoAvailable(); }, 5));
    const int gold = PrefManager::pref->CurrentGold();

    Ads().ShowRewarded(AdReward::AddCoin, 15);
    RunSeconds(3);
    // The video lasts 10 s, so about 7 s are left after 3.
    EXPECT_GT(Network().showing().secondsLeft, 6.0);
    CloseAd();
    // Gives a late payment time to arrive, so that the unchanged balance means something.
    RunSeconds(1);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), gold) << "closed early: nothing";

    // The first video was used up although it paid nothing, so another one has to load.
    ASSERT_TRUE(RunUntil([&] { return Network().IsRewardedVideoAvailable(); }, 5));
    Ads().ShowRewarded(AdReward::AddCoin, 15);
    // Just past the 10 s at which the reward is reached. The video stays open until it is closed.
    RunSeconds(10.1);
    EXPECT_TRUE(Network().showing().rewardReached);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), gold) << "paid on close, not before";
    CloseAd();
    RunSeconds(3);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), gold + 15);
    EXPECT_FALSE(Ads().isRewardShowing);
    EXPECT_EQ(Outcomes("rewarded"), (std::vector<std::string>{"closed early", "rewarded"}));
    // Counts showings, not payments: the video closed early is included.
    EXPECT_EQ(CountEvents("VIDEO_REWARD"), 2);
}

// What a rewarded request with no video to show must leave behind. errorEvents is the count
// expected of both the request error and the load failure.
struct EmptyCase {
    const char* network;
    const char* outcome;
    int errorEvents;
    bool toast;
};

class NothingToShow : public AdFlow, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(NothingToShow, RewardedButtonReportsOnlineAndTellsThePlayerOffline) {
    const EmptyCase c = GetParam();
    // The raw string ends inside the opening quote of the network value; the case's text and the
    // closing quote and brace complete the JSON.
    Configure(std::string(R"({"ads": {"mode": "test", "rewarded": {"latency": 0, "noFill": true}},
                              "network": ")") +
              c.network + "\"}");
    Launch();
    Ads().ShowRewarded(AdReward::AddCoin, 15);
    RunFrames(2);
    EXPECT_EQ(Outcomes("rewarded"), std::vector<std::string>{c.outcome});
    EXPECT_EQ(CountEvents("VIDEO_REWARD_ERROR"), c.errorEvents);
    EXPECT_EQ(CountEvents("REWARDED_ADS_LOAD_FAIL"), c.errorEvents)
        << "failures are reported only online";
    const auto& toasts = rt.GetSystem<PrefServices>()->bridge();
    // The cast gives null for any other kind of bridge, so it is asserted before the toasts are
    // read.
    const auto* bridge = dynamic_cast<const qb::DesktopJavaBridge*>(toasts);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->toasts().size(), c.toast ? 1u : 0u);
    if (c.toast) {
        EXPECT_EQ(bridge->toasts()[0].text, "No Internet");
    }
}

INSTANTIATE_TEST_SUITE_P(Network, NothingToShow,
                         ::testing::Values(EmptyCase{"online", "no fill", 1, false},
                                           EmptyCase{"offline", "offline", 0, true}));

class Banner : public ServicesFixture, public ::testing::WithParamInterface<int> {};

// Level 1 stays without a banner and level 2 is the first with one. The manager's flag, the event
// and the network must agree on it.
TEST_P(Banner, ShowsFromLevelTwoOnOncePerRun) {
    const int level = GetParam();
    Configure(kInstantAds);
    Start(level);
    RunSeconds(0.5);
    EXPECT_EQ(Ads().isBannerShowing, level > 1);
    EXPECT_EQ(CountEvents("BANNER_ADS"), level > 1 ? 1 : 0);
    EXPECT_EQ(Network().bannerVisible(), level > 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, Banner, ::testing::Values(1, 2));

TEST_F(AdFlow, NoInterstitialCoversALevelBeingPlayed) {
    Configure(kInstantAds);
    Start(3);
    // An ad is loaded first, so the refusal below is due to the level and not to an empty network.
    ASSERT_TRUE(RunUntilReady());
    Ads().ShowInterstitial();
    RunFrames(1);
    EXPECT_EQ(Network().showing().kind, qb::DesktopAdNetwork::Kind::None);
    Win(4.0f);
    EXPECT_EQ(Network().showing().kind, qb::DesktopAdNetwork::Kind::Interstitial)
        << "the win shows one from level 3 on";
    // The refused request starts no cooldown, otherwise the win a few seconds later could not show
    // its ad.
    EXPECT_EQ(Outcomes("interstitial"), (std::vector<std::string>{"level in play", "shown"}));
}

TEST_F(AdFlow, ImpressionsReportRevenueToAttributionAndAnalytics) {
    Configure(R"({"ads": {"mode": "test", "interstitial": {"latency": 0, "revenue": 0.25}}})");
    Launch();
    ASSERT_TRUE(RunUntilReady());
    Ads().ShowInterstitial();
    RunFrames(1);
    const auto* attribution = rt.GetSystem<qb::DesktopAttribution>();
    ASSERT_EQ(attribution->records().size(), 1u);
    const qb::AdRevenueRecord& r = attribution->records()[0];
    EXPECT_EQ(r.source, "ironsource_sdk");
    EXPECT_DOUBLE_EQ(r.revenue, 0.25);
    EXPECT_EQ(r.currency, "USD");
    EXPECT_EQ(r.adUnit, "interstitial");

    const qb::AnalyticsSink::Event* impression = nullptr;
    // Keeps the last match; it stays null when no such event was sent.
    for (const auto& e : qb::AnalyticsSink::Of(rt)->events())
        if (e.name == "ad_impression") impression = &e;
    ASSERT_NE(impression, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, value] : impression->parameters)
        names.push_back(name);
    // The order is checked along with the names, which is what makes positions 0, 4 and 5 below
    // the platform, value and currency.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                               "ad_format", "value", "currency"}));
    EXPECT_EQ(impression->parameters[0].second, "ironSource");
    EXPECT_DOUBLE_EQ(impression->parameters[4].second.get<double>(), 0.25);
    EXPECT_EQ(impression->parameters[5].second, "USD");

    // The amount is in millionths of the currency unit: 1000000 becomes 1.0.
    LogEventManager::sendRevAdjustAmod(1000000);
    EXPECT_EQ(attribution->records().back().source, "admob_sdk");
    EXPECT_DOUBLE_EQ(attribution->records().back().revenue, 1.0);
}

// Uses level 3 because with ads on it would have both a banner and an interstitial at the win.
TEST_F(AdFlow, WithAdsOffEveryRewardIsGrantedAtOnceAndNothingShows) {
    Configure(R"({"ads": {"mode": "off"}})");
    Start(3);
    const int gold = PrefManager::pref->CurrentGold();
    Ads().ShowRewarded(AdReward::AddCoin, 15);
    // Paid inside the call: no frame has run since the request.
    EXPECT_EQ(PrefManager::pref->CurrentGold(), gold + 15);
    Win(4.0f);
    EXPECT_EQ(Network().showing().kind, qb::DesktopAdNetwork::Kind::None);
    EXPECT_FALSE(Ads().isBannerShowing);
    EXPECT_EQ(Outcomes("rewarded"), std::vector<std::string>{"rewarded"});
    // With ads off an interstitial request leaves no outcome at all, not even a refusal.
    EXPECT_TRUE(Outcomes("interstitial").empty());
}

}  // namespace
