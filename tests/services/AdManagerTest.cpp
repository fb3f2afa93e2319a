/*
 * Checks the ad manager's rules for paying rewards in a started level without ads. A reward
 * reaches the gold balance within the call, so the tests compare it before and after without
 * running frames. The consent tests switch gating on by hand or change the store key that the
 * manager's answer is read from.
 */
#include "level/LevelFixture.h"
#include "services/AppLovinInitializer.h"

namespace {

class AdManager : public LevelFixture {
  protected:
    AppLovinInitializer& ads() { return *AppLovinInitializer::instance; }
};

TEST_F(AdManager, WithoutAdsEveryRewardIsGrantedAtOnce) {
    Start(2);
    ASSERT_TRUE(ads().noAds);
    const int gold = PrefManager::pref->CurrentGold();
    ads().ShowRewarded(AdReward::AddCoin, 15);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), gold + 15);
    EXPECT_TRUE(ads().rewardEarned);
    ads().ShowInterstitial();
    ads().ShowBanner(true);
    EXPECT_FALSE(ads().isBannerShowing);
    EXPECT_FALSE(ads().isIntersShowing);
}

TEST_F(AdManager, OpenConsentWithGatingOnGrantsNothing) {
    Start(2);
    ads().cmp = true;
    const int gold = PrefManager::pref->CurrentGold();
    ads().ShowRewarded(AdReward::AddCoin, 15);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), gold);

    // Written to the store at once, after which the same request that was just refused pays its
    // 15.
    ads().SetCMP_ACCEPT(true);
    EXPECT_EQ(Store().GetInt("cmp_accept", 0), 1);
    ads().ShowRewarded(AdReward::AddCoin, 15);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), gold + 15);
}

TEST_F(AdManager, ConsentIsReadFromTheStore) {
    Start(2, [](qb::KeyValueStore& s) { s.SetInt("cmp_accept", -1); });
    EXPECT_FALSE(ads().CMP_ACCEPT());
    // The key is changed behind the manager's back, so a value cached from the start would fail
    // here.
    Store().SetInt("cmp_accept", 1);
    EXPECT_TRUE(ads().CMP_ACCEPT());
    Store().DeleteKey("cmp_accept");
    EXPECT_FALSE(ads().CMP_ACCEPT()) << "a missing key reads as not accepted";
}

}  // namespace
