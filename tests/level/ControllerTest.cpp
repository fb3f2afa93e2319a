/*
 * Plays levels headless through the fixture and checks how an attempt ends: win, loss or reset,
 * with the stars, gold, events and report that follow. A test seeds the store through the callback
 * given to Start, finishes a line of a given length, runs the clock on and then reads the shared
 * singletons. Layout changes have to be written before Start, because the level is built from
 * them. Scene reloads are seen by comparing the length of the scene history with a count taken
 * just before the action.
 */
#include "LevelFixture.h"
#include "characters/DogController.h"
#include "level/MapController.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "services/AppLovinInitializer.h"

namespace {

class Controller : public LevelFixture {};

TEST_F(Controller, AttackLastsItsTimeInPhysicsSteps) {
    Start(2);  // 7 s
    FinishLine(4.0f);
    // The baseline is taken once the line is finished, so steps spent on loading and drawing do
    // not count.
    const int64_t first = rt.clock().physicsStepCount;
    int64_t decided = -1;
    RunUntil([&] {
        // Only the first step that sees the victory is kept; later polls leave it alone.
        if (decided < 0 && GameController::gcon->victory)
            decided = rt.clock().physicsStepCount - first;
        return decided >= 0;
    });
    // 350 steps use the time up; the next one decides.
    EXPECT_EQ(decided, 351);
}

// One win over a stored result. Shorter lines earn more: 4.0 gives three stars and 10.0 gives one.
struct StarCase {
    int stored;  // 0: never won
    float length;
    int expected;
};

class StarKeeping : public LevelFixture, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarKeeping, AWorseResultNeverOverwritesABetterOne) {
    const StarCase c = GetParam();
    Start(2, [&](qb::KeyValueStore& s) {
        // Level 2 is the second entry under key "1", which is why the check below reads
        // GetLevelData(1).at(1).
        s.SetString("LevelStar", "{\"1\":[3," + std::to_string(c.stored) + "]}");
    });
    Win(c.length);
    EXPECT_EQ(PrefManager::pref->GetLevelData(1).at(1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Wins, StarKeeping,
                         ::testing::Values(StarCase{3, 6.5f, 3}, StarCase{2, 4.0f, 3},
                                           StarCase{0, 10.0f, 1}, StarCase{1, 10.0f, 1}));

TEST_F(Controller, FirstWinPaysTwentyGoldAndARepeatPaysNothing) {
    Start(1);
    Win(4.0f);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), 20);
    EXPECT_EQ(GameController::gcon->goldEarn, 20);
    EXPECT_EQ(Store().GetInt("done_tutorial", 0), 1) << "level 1 won writes the tutorial mark";
    EXPECT_EQ(Events(), (std::vector<std::string>{"PLAY_LEVEL_1", "WIN_LEVEL_1"}));
    EXPECT_EQ(Report()["outcome"], "win");
    EXPECT_EQ(Report()["stars"], 3);
}

// The stored single star already marks level 2 as won. The 4.0 line earns three stars, so even an
// improved result pays no gold.
TEST_F(Controller, RepeatWinPaysNothing) {
    Start(2, [](qb::KeyValueStore& s) {
        s.SetString("LevelStar", "{\"1\":[3,1]}");
        s.SetInt("Gold", 50);
    });
    EXPECT_EQ(GameController::gcon->starCurrent, 1);
    Win(4.0f);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), 50);
    EXPECT_FALSE(Store().HasKey("done_tutorial")) << "only level 1 writes the tutorial mark";
}

// Level 25 is clamped to 20, the last layout. The stars do not come from a slot for level 20: they
// are the last stored entry, here the 1 that ends key "2".
TEST_F(Controller, LevelPastTheLastLayoutPlaysTheLastOneWithTheLastOpenLevelsStars) {
    Start(25, [](qb::KeyValueStore& s) {
        s.SetString("LevelStar", "{\"1\":[3,3,3,3,3,3,3,3,3,3],\"2\":[2,1]}");
    });
    EXPECT_EQ(GameController::gcon->level, 20);
    EXPECT_EQ(GameController::gcon->starCurrent, 1);
    EXPECT_EQ(GameController::gcon->goldEarn, 0);
    EXPECT_EQ(Report()["level"], 20);
}

TEST_F(Controller, DeadDogLosesShowsTheCrossAndReloadsTheSameLevelAfterASecond) {
    Start(2);
    FinishLine(4.0f);
    RunSeconds(1.0);
    const size_t loads = rt.scenes().history().size();
    GameController::gcon->LoseGame();
    UIController* ui = UIController::uicon;
    EXPECT_FALSE(GameController::gcon->playing);
    EXPECT_TRUE(GameController::gcon->pausing);
    ASSERT_TRUE(ui->_checker->activeSelf());
    EXPECT_EQ(ui->_checker->GetComponent<qb::Image>()->sprite, ui->checkMark[0]);
    EXPECT_EQ(ui->_checker->GetComponent<qb::Animator>()->currentState(), "Check");
    // This call lands while the reload is pending. The single "checkLoss" entry expected below
    // shows that it adds no second panel.
    GameController::gcon->LoseGame();  // a second death changes nothing

    // 0.9 s stays just under the one second delay; the next wait then gives the reload up to
    // another second.
    RunSeconds(0.9);
    EXPECT_EQ(rt.scenes().history().size(), loads) << "the level stays for a second";
    ASSERT_TRUE(RunUntil([&] { return rt.scenes().history().size() > loads; }, 1.0));
    EXPECT_EQ(rt.scenes().history().back(), "GamePlay");
    EXPECT_EQ(PrefManager::pref->CurrentLevel(), 2);
    EXPECT_EQ(Report()["outcome"], "loss");
    EXPECT_EQ(Report()["panels"], qb::Report::Json::parse(R"(["checkLoss"])"));
    // The local copy outlives the loop, which holds references into its "sounds" array.
    const qb::Report::Json report = Report();
    bool loseSound = false;
    for (const auto& s : report["sounds"])
        loseSound = loseSound || s["clip"] == "Lose_1";
    EXPECT_TRUE(loseSound);
}

TEST_F(Controller, DeathAfterAWinChangesNothing) {
    Start(2);
    Win(4.0f);
    const size_t loads = rt.scenes().history().size();
    GameController::gcon->LoseGame();
    // Longer than the one second a loss waits before reloading, so a wrongly started reload would
    // show in the history.
    RunSeconds(1.5);
    EXPECT_TRUE(GameController::gcon->victory);
    EXPECT_EQ(rt.scenes().history().size(), loads);
}

TEST_F(Controller, SwimmingDogLosesWhenTheTimeIsUp) {
    // Adds a second dog at its own spot, so the loss below comes from one swimming dog while the
    // other is unharmed.
    WriteLayouts(20, [](int, qb::Json& map, qb::Json& layout) {
        map["dogs"] = {{{"ref", "Spot1"}}, {{"ref", "Spot2"}}};
        layout["children"].push_back(
            {{"name", "Spot2"}, {"template", "DogSpot"}, {"position", {2, -4.5}}});
    });
    Start(2);
    FinishLine(4.0f);
    // Must hold before targets[1] is used, hence an assert.
    ASSERT_EQ(GameController::gcon->targets.size(), 2u);
    GameController::gcon->targets[1]->GetComponent<DogController>()->swiming = true;
    ASSERT_TRUE(RunUntil([] { return !GameController::gcon->playing; }));
    EXPECT_FALSE(GameController::gcon->victory);
    EXPECT_EQ(Report()["outcome"], "loss");
}

TEST_F(Controller, TutorialGuideHidesOnLevelOne) {
    Start(1);
    qb::GameObject* guide = rt.CreateObject("LineTutorial");
    FinishLine(4.0f);
    EXPECT_FALSE(guide->activeSelf());
}

// Counterpart of the test above: the same object, finished line and length, but outside level 1
// the guide stays active.
TEST_F(Controller, TutorialGuideStaysOnLevelTwo) {
    Start(2);
    qb::GameObject* guide = rt.CreateObject("LineTutorial");
    FinishLine(4.0f);
    EXPECT_TRUE(guide->activeSelf());
}

struct ResetCase {
    int level;
    // Passed to ResetGame: true reloads after a loss, false is the player's replay.
    bool lose;
    bool replayEvent;
    bool interstitial;
};

class Reset : public LevelFixture, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(Reset, TearsDownAndReloadsWithItsEventAndAdRule) {
    const ResetCase c = GetParam();
    Start(c.level);
    FinishLine(4.0f);
    RunSeconds(0.5);
    const size_t loads = rt.scenes().history().size();
    // A Ref turns false once its object is destroyed, so it can be tested after the teardown,
    // where a plain pointer would dangle.
    const qb::Ref<qb::GameObject> layoutRef(&LevelContainter::lcon->currentMap->gameObject());
    // With ads on (and no SDK) a request shows in the log.
    AppLovinInitializer::instance->noAds = false;
    UIController::uicon->ResetGame(c.lose);
    EXPECT_TRUE(GameController::gcon->pausing);
    EXPECT_FALSE(GameController::gcon->playing);
    if (!c.lose) {
        EXPECT_FALSE(layoutRef) << "a replay tears the layout down at once";
        EXPECT_TRUE(GameController::gcon->Enemies.empty());
        EXPECT_TRUE(GameController::gcon->DrewLines.empty());
    }
    ASSERT_TRUE(RunUntil([&] { return rt.scenes().history().size() > loads; }, 2.0));
    EXPECT_EQ(PrefManager::pref->CurrentLevel(), c.level);
    const std::string replay = "REPLAY_LEVEL_" + std::to_string(c.level);
    const auto events = Events();
    // Counted rather than searched for, so a replay event sent twice fails too.
    EXPECT_EQ(std::count(events.begin(), events.end(), replay), c.replayEvent ? 1 : 0);
    EXPECT_EQ(rt.log().Contains("interstitial requested"), c.interstitial);
}

// Only a replay sends the event, and only a replay past level 1 also requests an interstitial; a
// loss does neither on either level.
INSTANTIATE_TEST_SUITE_P(Levels, Reset,
                         ::testing::Values(ResetCase{1, false, true, false},
                                           ResetCase{2, false, true, true},
                                           ResetCase{1, true, false, false},
                                           ResetCase{2, true, false, false}));

}  // namespace
