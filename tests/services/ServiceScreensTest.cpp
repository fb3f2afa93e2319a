// The consent form and the test ads as the player meets them: screen files whose buttons
// reach the desktop SDKs.
#include "ServicesFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

class ServiceScreens : public ServicesFixture {
  protected:
    // Presses a button as a player could: it must exist and be visible, or the test fails before
    // the press. The two frames let the screens follow.
    void Click(const std::string& name) {
        qb::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->activeInHierarchy()) << name << " is not on screen";
        go->GetComponent<qb::Button>()->Click();
        RunFrames(2);
    }
    // An object that does not exist counts as not on screen, just like a hidden one.
    bool OnScreen(const std::string& name) {
        qb::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
};

TEST_F(ServiceScreens, TheFormOffersAcceptAndRejectAlikeAndWritesTheChoice) {
    Configure(kInstantAds, GatingOn());
    Launch();
    ASSERT_TRUE(OnScreen("FirstScreen"));
    const auto* accept = Find("btnAcceptAll")->GetComponent<qb::RectTransform>();
    const auto* reject = Find("btnRejectAll")->GetComponent<qb::RectTransform>();
    // Same size, height and sprite: neither answer may stand out from the other.
    EXPECT_EQ(accept->sizeDelta, reject->sizeDelta);
    EXPECT_EQ(accept->anchoredPosition.y, reject->anchoredPosition.y);
    EXPECT_EQ(Find("btnAcceptAll")->GetComponent<qb::Image>()->sprite,
              Find("btnRejectAll")->GetComponent<qb::Image>()->sprite);

    Click("btnManageOptions");
    ASSERT_TRUE(OnScreen("ManageScreen"));
    EXPECT_FALSE(OnScreen("FirstScreen"));
    Click("Switch1");
    EXPECT_EQ(Find("Switch1")->GetComponent<qb::Image>()->sprite, "ui/button_round_disabled.svg");
    // The ten purposes come first, so switch 11 is the vendor's. It clears the last vendor digit,
    // as Switch1 clears the first purpose digit.
    Click("Switch11");
    Click("btnSaveChoices");
    EXPECT_FALSE(OnScreen("ConsentBoard"));
    EXPECT_EQ(Store().GetString("IABTCF_PurposeConsents", ""), "0111111111");
    EXPECT_EQ(Store().GetString("IABTCF_VendorConsents", "").back(), '0');

    // Settings, Privacy options: the form again, at any time.
    Find("UISettings")->SetActive(true);
    Click("btnPrivacyOptions");
    EXPECT_TRUE(OnScreen("FirstScreen"));
    Click("btnAcceptAll");
    // Accepting replaces the earlier choice, including the purpose that was switched off.
    EXPECT_EQ(Store().GetString("IABTCF_PurposeConsents", ""), "1111111111");
    EXPECT_TRUE(Network().consent());
}

TEST_F(ServiceScreens, AnInterstitialClosesOnlyAfterItsDelay) {
    Configure(R"({"ads": {"mode": "test", "interstitial": {"latency": 0},
                          "interstitialCloseAfter": 3}})");
    Launch();
    Ads().ShowInterstitial();
    RunFrames(2);
    ASSERT_TRUE(OnScreen("Interstitial"));
    EXPECT_TRUE(OnScreen("InterstitialBadge")) << "labelled as a test ad";
    EXPECT_FALSE(OnScreen("btnInterstitialClose"));
    // The countdown rounds up: two frames in, slightly less than 3 s are left and it still reads
    // 3.
    EXPECT_EQ(Find("InterstitialCountdown")->GetComponent<qb::Text>()->text, "Close in 3");
    // With the two frames already run, this goes past the delay and the close button appears.
    RunSeconds(3.0);
    Click("btnInterstitialClose");
    EXPECT_FALSE(OnScreen("Interstitial"));
    EXPECT_EQ(Outcomes("interstitial"), std::vector<std::string>{"shown"});
}

TEST_F(ServiceScreens, ARewardedVideoCountsDownAndCanBeLeftAtAnyTime) {
    Configure(kInstantAds);
    Launch();
    Ads().ShowRewarded(AdReward::AddCoin, 15);
    // 4 s of the 10 s video: 6 s are left and the bar is filled to 0.4.
    RunSeconds(4.0);
    ASSERT_TRUE(OnScreen("Rewarded"));
    EXPECT_EQ(Find("RewardedCountdown")->GetComponent<qb::Text>()->text, "Reward in 6 s");
    EXPECT_NEAR(Find("ProgressFill")->GetComponent<qb::Image>()->fillAmount(), 0.4, 0.01);
    // The close button is there before the reward is reached, but using it then ends as "closed
    // early".
    Click("btnRewardedClose");
    EXPECT_FALSE(OnScreen("Rewarded"));
    EXPECT_EQ(Outcomes("rewarded"), std::vector<std::string>{"closed early"});
}

// The network's banner can be on while its screen object is hidden. The object shows only once the
// level has ended.
TEST_F(ServiceScreens, TheBannerKeepsOffALevelBeingPlayed) {
    Configure(kInstantAds);
    Start(2);
    RunSeconds(0.5);
    ASSERT_TRUE(Network().bannerVisible());
    EXPECT_FALSE(OnScreen("Banner"));
    Win(4.0f);
    EXPECT_TRUE(OnScreen("Banner")) << "on the result panels";
}

}  // namespace
