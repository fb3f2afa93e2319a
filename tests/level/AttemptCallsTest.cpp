// Rewards and the rating prompt come from the run's long-lived objects and may arrive when
// the attempt they were meant for is gone. They must reach the next attempt or wait for it.
#include "LevelFixture.h"
#include "level/AttemptCalls.h"
#include "platform/ui/Button.h"
#include "services/AppLovinInitializer.h"

namespace {

class AttemptCallsTest : public LevelFixture {
  protected:
    bool Shown(const qb::Ref<qb::GameObject>& go) { return go && go->activeInHierarchy(); }
};

TEST_F(AttemptCallsTest, CallsArrivingBetweenAttemptsWaitAndReachTheNextOne) {
    Start(2, [](qb::KeyValueStore& s) { s.SetString("LevelStar", R"({"1":[3,0]})"); });
    Win(10.0f);  // a first win with one star: 20 gold paid, the earn-star panel shown
    ASSERT_TRUE(Shown(UIController::uicon->UICollectStar));
    PrefManager* pref = PrefManager::pref;
    const int gold = pref->CurrentGold();

    UIController::uicon->LoadSceneLoading();  // Home: the attempt goes
    ASSERT_TRUE(RunUntil([] { return !GameController::gcon && !UIController::uicon; }));
    // The ad manager hears that the two rewarded videos closed with their rewards earned,
    // and the store finds the rating prompt due: all while the menu is up.
    AppLovinInitializer* ads = AppLovinInitializer::instance;
    ASSERT_TRUE(ads);
    for (AdReward reward : {AdReward::StarLost, AdReward::DoubleWin}) {
        ads->rewardOption = reward;
        ads->rewardEarned = true;
        ads->RewardedVideoAdClosedEvent();
    }
    pref->levelRate = 4;
    pref->CheckRate();
    AttemptCalls& calls = AttemptCalls::Of(rt);
    EXPECT_EQ(calls.waiting(), 3u) << "nobody answers between attempts";
    EXPECT_EQ(pref->GetLevelData(1), (std::vector<int>{3, 1, 0}));

    pref->OpenGame();
    ASSERT_TRUE(RunUntil([&] { return Ready(); })) << Describe();
    EXPECT_EQ(calls.waiting(), 0u);
    EXPECT_EQ(pref->GetLevelData(1).at(1), 3) << "the restored stars are kept for level 2";
    EXPECT_EQ(pref->CurrentGold(), gold + 20) << "the doubled gold is paid";
    EXPECT_TRUE(Shown(UIController::uicon->RateBox));
    // The new attempt is a fresh one: not won, not skipped to the next level.
    EXPECT_FALSE(GameController::gcon->victory);
    EXPECT_FALSE(Shown(UIController::uicon->winPanel));
    EXPECT_EQ(pref->CurrentLevel(), 2);

    // While an attempt lives, a call reaches it at once.
    UIController::uicon->RateBox->SetActive(false);
    calls.Post(AttemptCall::OpenRateBox);
    EXPECT_TRUE(Shown(UIController::uicon->RateBox));
    EXPECT_EQ(calls.waiting(), 0u);
}

// The usual path still goes through the win panel: the reward shows on the attempt that won.
TEST_F(AttemptCallsTest, ARewardForTheLiveWinActsOnItsPanels) {
    Start(2, [](qb::KeyValueStore& s) { s.SetString("LevelStar", R"({"1":[3,0]})"); });
    Win(10.0f);
    AttemptCalls::Of(rt).Post(AttemptCall::EarnStarLost);
    EXPECT_EQ(GameController::gcon->starGet, 3);
    EXPECT_FALSE(Shown(UIController::uicon->UICollectStar));
    EXPECT_TRUE(Shown(UIController::uicon->winPanel));
    const int gold = PrefManager::pref->CurrentGold();
    const size_t loads = rt.scenes().history().size();
    AttemptCalls::Of(rt).Post(AttemptCall::EarnDoubleCollect);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), gold + 20);
    EXPECT_FALSE(UIController::uicon->collect->interactable);
    ASSERT_TRUE(RunUntil([&] { return rt.scenes().history().size() > loads; }, 5.0));
    EXPECT_EQ(PrefManager::pref->CurrentLevel(), 3) << "collecting the doubled gold goes on";
}

}  // namespace
