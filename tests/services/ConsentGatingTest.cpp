// The consent flow from remote configuration to loaded ads, with the desktop consent
// form answered the way a player would.
#include "ServicesFixture.h"
#include "services/CrashlyticsInit.h"

namespace {

using Screen = qb::DesktopConsentSdk::Screen;

class Gating : public ServicesFixture {
  protected:
    // Counts load requests, not loaded ads: it tells whether the manager has started asking, even
    // if nothing fills.
    bool AdsLoading() { return Network().interstitialLoads() > 0; }
    // Takes the form's answer as a pointer to member, so one helper serves every button. The form
    // must already be open. The two frames carry the answer on to the manager and the network.
    void Answer(void (qb::DesktopConsentSdk::*choice)()) {
        ASSERT_TRUE(FormOpen());
        (Consent().*choice)();
        RunFrames(2);
    }
    std::string Stored(const char* key) { return Store().GetString(key, ""); }
};

// With gating off the manager loads ads straight away and leaves the consent key unwritten. The
// level list keeps its default of a single -1, as the configuration brings none.
TEST_F(Gating, OffAsksNothingAndLoadsAdsOnceRemoteConfigIsActive) {
    Configure(kInstantAds, R"({"values": {"CMP_ENABLED": 2}, "latency": 0})");
    Launch();
    EXPECT_FALSE(Ads().cmp) << "only 1 switches gating on";
    EXPECT_FALSE(FormOpen());
    EXPECT_TRUE(AdsLoading());
    EXPECT_FALSE(Store().HasKey("cmp_accept"));
    EXPECT_EQ(Ads().SettingShowCMP, std::vector<int>{-1});
}

TEST_F(Gating, FirstRunHoldsAdsUntilTheFormIsAnswered) {
    Configure(kInstantAds, GatingOn());
    Launch();
    EXPECT_TRUE(Ads().cmp);
    EXPECT_EQ(Consent().screen(), Screen::First);
    // Nothing is requested while the form waits; the same check turns true after the answer.
    EXPECT_FALSE(AdsLoading());
    EXPECT_FALSE(Ads().CMP_ACCEPT());

    Answer(&qb::DesktopConsentSdk::AcceptAll);
    EXPECT_TRUE(rt.log().Contains("CMP: START 03"));
    EXPECT_TRUE(Ads().CMP_ACCEPT());
    EXPECT_EQ(Store().GetInt("cmp_accept", 0), 1);
    EXPECT_TRUE(AdsLoading());
    EXPECT_TRUE(Network().consent());
    EXPECT_EQ(Stored("IABTCF_PurposeConsents"), "1111111111");
    // One digit per vendor id, counted from 1, so the last of the 755 characters belongs to vendor
    // 755.
    EXPECT_EQ(Stored("IABTCF_VendorConsents").size(), 755u);
    EXPECT_EQ(Stored("IABTCF_VendorConsents").back(), '1');
    // The ids of the consented providers follow the tilde. After a refusal the same key holds only
    // "1~".
    EXPECT_EQ(Stored("IABTCF_AddtlConsent"), "1~2878");
    EXPECT_EQ(Store().GetInt("IABTCF_gdprApplies", 0), 1);
    EXPECT_TRUE(Ads().CanShowAds());
    EXPECT_TRUE(Ads().CanShowPersonalizedAds());
    const auto consent = Report()["consent"];
    EXPECT_EQ(consent["CMP_ACCEPT"], true);
    EXPECT_EQ(consent["canShowPersonalizedAds"], true);
    EXPECT_EQ(consent["isCMPConsent"], true);
}

TEST_F(Gating, RejectAllSettlesConsentAndTellsTheAdNetworkNo) {
    Configure(kInstantAds, GatingOn());
    Launch();
    Answer(&qb::DesktopConsentSdk::RejectAll);
    // CMP_ACCEPT means that the question is settled, not that the player agreed, so it is true
    // after a refusal as well. The answer itself is read from the stored consent strings.
    EXPECT_TRUE(Ads().CMP_ACCEPT());
    EXPECT_FALSE(Network().consent()) << "the refusal reaches the mediation SDK";
    EXPECT_FALSE(Ads().CanShowAds());
    EXPECT_FALSE(Ads().isCMPConsent());
    EXPECT_EQ(Stored("IABTCF_AddtlConsent"), "1~");
}

// The form starts with every purpose on, so each toggle switches one off.
TEST_F(Gating, ManageOptionsWritesEachToggle) {
    Configure(kInstantAds, GatingOn());
    Launch();
    Consent().ManageOptions();
    EXPECT_EQ(Consent().screen(), Screen::Manage);
    Consent().TogglePurpose(3);
    Consent().TogglePurpose(4);
    Consent().SaveChoices();
    RunFrames(2);
    // Purposes count from 1: toggling 3 and 4 clears the third and fourth digits.
    EXPECT_EQ(Stored("IABTCF_PurposeConsents"), "1100111111");
    EXPECT_EQ(Stored("IABTCF_PurposeLegitimateInterests"), "0100001111");
    // Ads may show without purposes 3 and 4, but personalised ads may not.
    EXPECT_TRUE(Ads().CanShowAds());
    EXPECT_FALSE(Ads().CanShowPersonalizedAds());

    // Privacy options reopen the form with the last choice; a change is written again.
    Ads().ShowPrivacyOptions();
    EXPECT_EQ(Consent().screen(), Screen::First);
    // Indexed by the purpose number, as in TogglePurpose(3): the reopened form starts from the
    // saved choice, not from everything on.
    EXPECT_FALSE(Consent().draft().purposes[3]);
    Answer(&qb::DesktopConsentSdk::RejectAll);
    EXPECT_FALSE(Network().consent());
    EXPECT_FALSE(Ads().CanShowAds());
}

// A player whose stored strings already permit ads is not asked again. Purposes 1, 2, 7, 9 and 10
// are set here, and the last vendor has both consent and legitimate interest.
TEST_F(Gating, StoredStringsThatAllowAdsSettleConsentWithoutAForm) {
    Configure(kInstantAds, GatingOn());
    Launch([](qb::KeyValueStore& s) {
        s.SetString("IABTCF_PurposeConsents", "1100001011");
        std::string vendors(755, '0');
        vendors.back() = '1';
        s.SetString("IABTCF_VendorConsents", vendors);
        s.SetString("IABTCF_VendorLegitimateInterests", vendors);
    });
    EXPECT_TRUE(rt.log().Contains("CMP: START 02"));
    EXPECT_FALSE(FormOpen());
    EXPECT_TRUE(Ads().CMP_ACCEPT());
    EXPECT_TRUE(AdsLoading());
    // Permission to show ads and the consent passed to the network are separate: the first holds
    // here, the second does not.
    EXPECT_FALSE(Network().consent()) << "no additional consent string stored";
}

// A start that must settle consent without the player: the services and remote configurations, and
// a name for the case.
struct SettledCase {
    const char* what;
    const char* services;
    const char* remote;
};

class SettledWithoutAnswer : public Gating, public ::testing::WithParamInterface<SettledCase> {};

TEST_P(SettledWithoutAnswer, LoadsAdsWithoutAForm) {
    const SettledCase& c = GetParam();
    Configure(c.services, c.remote);
    Launch([&](qb::KeyValueStore& s) {
        // The name also selects the stored key, so renaming that case here or in the list below
        // would drop its setup.
        if (std::string(c.what) == "stored cmp_accept") s.SetInt("cmp_accept", 1);
    });
    EXPECT_FALSE(FormOpen()) << c.what;
    EXPECT_TRUE(Ads().CMP_ACCEPT()) << c.what;
    EXPECT_TRUE(AdsLoading()) << c.what;
}

// An error from the consent SDK counts as settled, so a broken form does not hold ads back for
// good.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettledWithoutAnswer,
    ::testing::Values(
        // An earlier run settled consent: ads start at the SDK's initialisation, even
        // when the fetch fails.
        SettledCase{"stored cmp_accept", ServicesFixture::kInstantAds,
                    R"({"values": {"CMP_ENABLED": 1}, "fetch": "error", "latency": 0})"},
        SettledCase{"update error",
                    R"({"ads": {"mode": "test"}, "consent": {"updateError": true, "latency": 0}})",
                    R"({"values": {"CMP_ENABLED": 1}, "latency": 0})"},
        SettledCase{"form error",
                    R"({"ads": {"mode": "test"}, "consent": {"formError": true, "latency": 0}})",
                    R"({"values": {"CMP_ENABLED": 1}, "latency": 0})"}));

// Leaving the form is not an answer, so consent stays open. A rewarded press then pays nothing and
// puts the question again.
TEST_F(Gating, AFormLeftWithoutAnswerKeepsAdsBackAndARewardedPressAsksAgain) {
    Configure(kInstantAds, GatingOn());
    Launch();
    Answer(&qb::DesktopConsentSdk::DismissWithoutChoice);
    EXPECT_FALSE(Ads().CMP_ACCEPT());
    EXPECT_FALSE(AdsLoading());

    const int gold = PrefManager::pref->CurrentGold();
    Ads().ShowRewarded(AdReward::AddCoin, 15);
    RunFrames(2);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), gold);
    EXPECT_EQ(Outcomes("rewarded"), std::vector<std::string>{"blocked by consent"});
    EXPECT_EQ(Consent().screen(), Screen::First) << "the press reset consent and asked again";
}

struct LevelCase {
    int level;
    bool asksAgain;
};

// Covers both listed levels, an unlisted one from level 3 on, and one too low for an interstitial.
class AskAgain : public Gating, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(AskAgain, AWinOnAListedLevelShowsTheFormAgain) {
    const LevelCase c = GetParam();
    Configure(kInstantAds, GatingOn("5,10"));
    Start(c.level);
    RunSeconds(0.5);
    // The form from the launch is dismissed first, so an open form at the end can only come from
    // the win.
    Answer(&qb::DesktopConsentSdk::DismissWithoutChoice);
    ASSERT_FALSE(FormOpen());
    Win(4.0f);
    RunFrames(2);
    // Level 6 shows that the list decides: its win requests an interstitial too, yet no form
    // appears.
    EXPECT_EQ(FormOpen(), c.asksAgain) << "level " << c.level;
    // From level 3 on the win's interstitial gives way to the consent check.
    EXPECT_EQ(Outcomes("interstitial").size(), c.level >= 3 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, AskAgain,
                         ::testing::Values(LevelCase{5, true}, LevelCase{10, true},
                                           LevelCase{6, false}, LevelCase{2, false}));

struct FetchCase {
    const char* fetch;
    const char* logged;
};

class FetchOutcome : public Gating, public ::testing::WithParamInterface<FetchCase> {};

// Each way a fetch can fail has its own log text, but the result is the same: remote values stay
// inactive, so CMP_ENABLED is not seen and neither the form nor the ads start.
TEST_P(FetchOutcome, OnlyASuccessfulFetchHandsOver) {
    const FetchCase& c = GetParam();
    Configure(kInstantAds, GatingOn("-1", c.fetch));
    Launch();
    EXPECT_TRUE(rt.log().Contains(c.logged)) << c.fetch;
    EXPECT_FALSE(Ads().cmp) << "nothing activated";
    EXPECT_FALSE(AdsLoading()) << "consent never settled in this run";
    EXPECT_FALSE(FormOpen());
}

// The throttled text stops before the last digit of the seconds, so the match does not depend on
// the exact second.
INSTANTIATE_TEST_SUITE_P(Outcomes, FetchOutcome,
                         ::testing::Values(FetchCase{"error", "Fetch failed for unknown reason"},
                                           FetchCase{"throttled",
                                                     "Fetch throttled until 2024-01-01T01:00:0"},
                                           FetchCase{"pending", "Latest Fetch call still pending."},
                                           FetchCase{"cancelled", "Fetch canceled."}));

TEST_F(Gating, OfflineTheFetchFailsYetAnalyticsRuns) {
    Configure(R"({"ads": {"mode": "test"}, "network": "offline"})", GatingOn());
    Start(1);
    EXPECT_TRUE(rt.log().Contains("Fetch encountered an error."));
    EXPECT_FALSE(AdsLoading());
    // Events are recorded regardless of the failed fetch.
    EXPECT_EQ(CountEvents("PLAY_LEVEL_1"), 1);
}

// Everything behind the dependency check stays off: no events, no fetch, and so no gating although
// the configuration asks for it.
TEST_F(Gating, WithoutAppServicesNoEventIsSentAndNothingIsFetched) {
    Configure(R"({"appServices": {"available": false}})", GatingOn());
    Start(1);
    EXPECT_TRUE(rt.log().Contains("Could not resolve all app-services dependencies"));
    EXPECT_FALSE(CrashlyticsInit::initComplete);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(Ads().cmp);
}

// "3, 7," has an empty third entry. The list is taken whole or not at all, so 3 and 7 are dropped
// with it and the default stays. The bad list must not stop ads from loading.
TEST_F(Gating, ALevelListThatIsNotNumbersKeepsTheDefaultAndStillHandsOver) {
    Configure(kInstantAds, R"({"values": {"CMP_ENABLED": 0, "LEVEL_CMP": "3, 7,"}, "latency": 0})");
    Launch();
    EXPECT_TRUE(rt.log().Contains("LEVEL_CMP \"3, 7,\": entry 3"));
    EXPECT_EQ(Ads().SettingShowCMP, std::vector<int>{-1});
    EXPECT_TRUE(AdsLoading());
}

// Blanks around an entry are ignored, on either side of the comma.
TEST_F(Gating, ALevelListWithBlanksIsRead) {
    Configure(kInstantAds, GatingOn(" 3 , 7 ,12 "));
    Launch();
    EXPECT_EQ(Ads().SettingShowCMP, (std::vector<int>{3, 7, 12}));
}

}  // namespace
