// The skip offer of the loss panel: it comes after three losses in a row on a level never
// won, when the level after it exists and its map can be played; the skip marks the level
// and opens the next one. The mark is stored, survives a restart and goes with a win.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "LevelFixture.h"
#include "level/LevelVisit.h"
#include "progress/SkippedLevels.h"

namespace {

class Skip : public LevelFixture {
  protected:
    qb::GameObject* LossPanel() const { return UIController::uicon->lossPanel.get(); }
    bool Offered() const { return LossPanel() && LossPanel()->activeInHierarchy(); }

    /// One lost attempt: a line, the attack, a dog dies; then the badge's second passes.
    /// True when the loss panel opened, false when the level was played again.
    bool Lose() {
        // Scene loads, not controller addresses: a new controller may reuse the old one's.
        const size_t loads = rt.scenes().history().size();
        FinishLine(4.0f);
        EXPECT_TRUE(GameController::gcon->playing) << "the attack runs";
        GameController::gcon->LoseGame();
        EXPECT_TRUE(
            RunUntil([&] { return Offered() || rt.scenes().history().size() > loads; }, 3.0))
            << Describe();
        if (Offered()) return true;
        EXPECT_TRUE(RunUntil([&] { return Ready(); }, 3.0)) << Describe();
        return false;
    }
};

TEST_F(Skip, OfferedOnTheThirdLossInARowAndOpensTheNextLevel) {
    Start(3, [](qb::KeyValueStore& s) { s.SetString("LevelStar", R"({"1":[3,2,0]})"); });
    EXPECT_FALSE(Lose());
    EXPECT_FALSE(Lose());
    EXPECT_TRUE(Lose());
    EXPECT_EQ(PrefManager::pref->CurrentLevel(), 3) << "nothing moves before the skip";

    // Ads are off, so the reward comes at once.
    UIController::uicon->WatchADSToSkipLevel();
    ASSERT_TRUE(RunUntil([this] { return Ready() && GameController::gcon->level == 4; }, 3.0));
    EXPECT_EQ(Store().GetString(SkippedLevels::kKey, ""), "[3]");
    EXPECT_EQ(PrefManager::pref->GetLevelData(1), (std::vector<int>{3, 2, 0, 0}))
        << "level 3 keeps 0 stars and level 4 opens";
    EXPECT_EQ(Events().back(), "PLAY_LEVEL_4");
    EXPECT_NE(std::find(Events().begin(), Events().end(), "SKIP_LEVEL_3"), Events().end());
}

TEST_F(Skip, TryAgainPlaysTheLevelAgainAndTheNextLossOffersItAgain) {
    Start(1);
    for (int i = 0; i < 2; ++i)
        Lose();
    ASSERT_TRUE(Lose());
    const size_t loads = rt.scenes().history().size();
    UIController::uicon->RetryAfterLoss();
    ASSERT_TRUE(RunUntil([&] { return rt.scenes().history().size() > loads && Ready(); }, 3.0));
    EXPECT_EQ(GameController::gcon->level, 1);
    EXPECT_EQ(LevelVisit::Of(rt).lossesInARow(), 3);
    EXPECT_TRUE(Lose()) << "still four losses in a row";
    EXPECT_EQ(LevelVisit::Of(rt).lossesInARow(), 4);
}

TEST_F(Skip, AWinInBetweenStartsTheCountAgain) {
    Start(1);
    Lose();
    Lose();
    Win(4.0f);
    EXPECT_EQ(LevelVisit::Of(rt).lossesInARow(), 0);
    UIController::uicon->ResetGame(false);  // the HUD's retry: the same level again
    ASSERT_TRUE(RunUntil([this] { return Ready() && !GameController::gcon->victory; }, 3.0));
    EXPECT_FALSE(Lose());
    EXPECT_EQ(LevelVisit::Of(rt).lossesInARow(), 1);
}

// Where the next level cannot be played, the third loss reloads the level as any loss.
struct NoNextCase {
    const char* name;
    int level;
    const char* levelStar;
};

class SkipNotOffered : public Skip, public ::testing::WithParamInterface<NoNextCase> {};

TEST_P(SkipNotOffered, TheThirdLossReloadsTheLevel) {
    const NoNextCase c = GetParam();
    Start(c.level, [&](qb::KeyValueStore& s) { s.SetString("LevelStar", c.levelStar); });
    EXPECT_FALSE(Lose());
    EXPECT_FALSE(Lose());
    EXPECT_FALSE(Lose());
    EXPECT_EQ(LevelVisit::Of(rt).lossesInARow(), 3);
    EXPECT_FALSE(Store().HasKey(SkippedLevels::kKey));
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipNotOffered,
                         ::testing::Values(
                             // The last level of the game (twenty layouts).
                             NoNextCase{"LastLevelOfTheGame", 20,
                                        R"({"1":[3,3,3,3,3,3,3,3,3,3],"2":[3,3,3,3,3,3,3,3,3,0]})"},
                             // The last level of map 1 with 19 stars: map 2 stays shut.
                             NoNextCase{"MapTwoShutByStars", 10, R"({"1":[2,2,2,2,2,2,2,2,3,0]})"},
                             // A level won before has its next level open already.
                             NoNextCase{"WonBefore", 2, R"({"1":[3,1,0]})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Skip, TheLastLevelOfAMapOpensTheNextMapWhenTheStarsDo) {
    Start(10,
          [](qb::KeyValueStore& s) { s.SetString("LevelStar", R"({"1":[2,2,2,2,2,2,2,3,3,0]})"); });
    Lose();
    Lose();
    ASSERT_TRUE(Lose());
    UIController::uicon->WatchADSToSkipLevel();
    ASSERT_TRUE(RunUntil([this] { return Ready() && GameController::gcon->level == 11; }, 3.0));
    EXPECT_EQ(PrefManager::pref->GetLevelData(2), (std::vector<int>{0}));
    EXPECT_EQ(Store().GetString(SkippedLevels::kKey, ""), "[10]");
}

// The real program with a data folder: the skip of one run is marked in the level list of
// the next, and a win of the level takes the mark away.
TEST(SkipMark, SurvivesARestartAndGoesWithAWin) {
    namespace fs = std::filesystem;
    using nlohmann::json;
    qb::test::TempFolder dir;
    const fs::path data = dir.Path() / "data";
    auto run = [&](const std::string& args, const json& events) {
        const fs::path input = dir.Path() / "input.json";
        const fs::path report = dir.Path() / "report.json";
        std::ofstream(input) << json{{"events", events}}.dump();
        const std::string cmd = std::string(QB_BINARY) + " --headless --data-dir " + data.string() +
                                " " + args + " --input " + input.string() + " --report " +
                                report.string() + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return json::parse(std::ifstream(report));
    };
    json losses = json::array();
    for (int i = 0; i < 3; ++i)
        losses.push_back({{"frame", 30 + 900 * i}, {"stroke", {{-3.5, 6}, {-3, 6}, {-2.5, 6}}}});
    losses.push_back({{"frame", 2750}, {"tap", "btnSkipLevel"}});
    json r = run("--level 1 --frames 2850", losses);
    EXPECT_EQ(r["store"][SkippedLevels::kKey], "[1]");
    EXPECT_EQ(r["store"]["SelectedLevel"], 2);

    const json openList = {{{"frame", 10}, {"tap", "btnSelectMap"}},
                           {{"frame", 20}, {"tap", "btnMap1"}}};
    r = run("--frames 40 --watch goSkipped", openList);
    EXPECT_EQ(r["ui"], json::array({"UISelectLevel"}));
    EXPECT_TRUE(r["watch"]["goSkipped"]["active"]) << "level 1's entry wears the mark";

    json win = json::parse(std::ifstream(std::string(QB_SOURCE_DIR) +
                                         "/assets/levels/solutions/level1.json"))["events"];
    win.push_back({{"frame", 720}, {"tap", "btnHome"}});
    r = run("--level 1 --frames 800", win);
    EXPECT_EQ(r["outcome"], "win");
    EXPECT_EQ(r["store"][SkippedLevels::kKey], "[]");
    r = run("--frames 40 --watch goSkipped", openList);
    EXPECT_FALSE(r["watch"]["goSkipped"]["active"]);
}

}  // namespace
