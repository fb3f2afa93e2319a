/*
 * Plays levels in the runtime that LevelFixture provides and checks what the player sees and what
 * gets stored. Most tests first fill the key-value store or the layouts, then start a level,
 * finish it with a line of chosen length and follow the result panels to the next scene load. The
 * line length decides the stars, and the stars together with the stored ones decide gold, panels
 * and which level opens. UIController, GameController and PrefManager are reached through their
 * static pointers, so a level has to be started before a test touches them.
 */
#include "LevelFixture.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AppLovinInitializer.h"

namespace {

class Hud : public LevelFixture {
  protected:
    // Dereferences the static pointer without a check, so call Start first, as the tests here do.
    UIController& ui() { return *UIController::uicon; }
    float Bar(size_t i) { return ui().fillBars[i]->fillAmount(); }
    // An empty reference counts as not shown, so a panel that was never wired up fails an
    // EXPECT_TRUE instead of crashing the test.
    bool Shown(const qb::Ref<qb::GameObject>& go) { return go && go->activeInHierarchy(); }
    std::string Text(const qb::Ref<qb::Text>& t) { return t->text; }
};

TEST_F(Hud, GradesTheLineIntoBarsAndStars) {
    Start(2);  // f3 = 5, f2 = 8, m = 12
    struct Case {
        float length;
        int stars;
        float bars[3];
    };
    // Each bar drains over its own stretch of the line: the third from 0 to 5, the second from 5
    // to 8, the first from 8 to 12. Length 4 leaves (5 - 4) / 5 = 0.2 of the third, 6.5 leaves (8
    // - 6.5) / 3 = 0.5 of the second, 10 leaves (12 - 10) / 4 = 0.5 of the first, and 12 empties
    // them all.
    for (const Case c : {Case{4, 3, {1, 1, 0.2f}}, Case{6.5f, 2, {1, 0.5f, 0}},
                         Case{10, 1, {0.5f, 0, 0}}, Case{12, 1, {0, 0, 0}}}) {
        SCOPED_TRACE(c.length);
        ui()._CheckLineLength(c.length);
        EXPECT_EQ(GameController::gcon->starGet, c.stars);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(Bar(i), c.bars[i], 1e-5f) << "bar " << i;
        // Star k is lit while bar k - 1 is full; the warning blinks at one star.
        EXPECT_EQ(ui().stars[1]->sprite, c.stars >= 2 ? ui().starOn : ui().starOff);
        EXPECT_EQ(ui().stars[2]->sprite, c.stars >= 3 ? ui().starOn : ui().starOff);
        EXPECT_EQ(ui().stars[2]->gameObject().GetComponent<qb::Animator>()->enabled(),
                  c.stars >= 3);
        EXPECT_EQ(ui().starLost2->GetComponent<qb::Animator>()->enabled(), c.stars == 1);
    }
}

TEST_F(Hud, HardModeKeepsTheOneStarBarFull) {
    // The callback edits the map of each of the 20 layouts. It runs before Start so that the level
    // begins in hard mode with no maximum length.
    WriteLayouts(20, [](int, qb::Json& map, qb::Json&) {
        map["hardMode"] = true;
        map["_maxLength"] = 0;
    });
    Start(2);
    ui()._CheckLineLength(20.0f);  // far past the two-star length, no limit
    // Without a maximum the first bar has no end to drain towards, so it stays full. The second
    // star picture follows that bar and stays lit, although the grade is down to one star.
    EXPECT_EQ(GameController::gcon->starGet, 1);
    EXPECT_EQ(Bar(0), 1.0f);
    EXPECT_EQ(ui().stars[1]->sprite, ui().starOn);
}

TEST_F(Hud, AFingerLineIsGradedAsItGrowsAndStartsTheAttackWhenLifted) {
    Start(2);
    std::vector<qb::Vec2> points;
    // 61 points from x = -3 to x = 3 at a constant height. The full length of 6 lies between the
    // limits 5 and 8, so the grade has to drop exactly once on the way.
    for (int i = 0; i <= 60; ++i)
        points.push_back({-3.0f + 0.1f * static_cast<float>(i), 1.0f});  // 6 units long
    std::vector<int> grades;
    // The input takes screen positions, so each world point goes through the main camera first.
    auto screen = [](qb::Vec2 w) {
        return qb::Camera::main()->WorldToScreenPoint(qb::Vec3(w)).xy();
    };
    rt.input().BeginFrame();
    rt.input().PointerDown(screen(points[0]));
    rt.Frame(kFrame);
    for (size_t i = 1; i < points.size(); ++i) {
        // One pointer move per game frame, with the grade read after each. Feeding all moves into
        // one frame would hide the grades in between.
        rt.input().BeginFrame();
        rt.input().PointerMove(screen(points[i]));
        rt.Frame(kFrame);
        // Stores a grade only when it differs from the last one, so the expected {3, 2} also
        // proves that it never flickered back to three or fell to one.
        if (grades.empty() || grades.back() != GameController::gcon->starGet)
            grades.push_back(GameController::gcon->starGet);
    }
    EXPECT_FALSE(GameController::gcon->playing) << "the attack waits for the finger";
    rt.input().BeginFrame();
    rt.input().PointerUp();
    rt.Frame(kFrame);
    RunFrames(2);
    EXPECT_EQ(grades, (std::vector<int>{3, 2})) << "three stars up to 5 units, then two";
    EXPECT_EQ(GameController::gcon->DrewLines.size(), 1u);
    EXPECT_TRUE(GameController::gcon->playing);
    EXPECT_EQ(GameController::gcon->starGet, 2);
    // The second bar is part way down: nominally (8 - 6) / 3, about 0.67. The third ran empty at
    // length 5.
    EXPECT_GT(Bar(1), 0.0f);
    EXPECT_LT(Bar(1), 1.0f);
    EXPECT_EQ(Bar(2), 0.0f);
}

TEST_F(Hud, TimerShowsWholeSecondsAndChangesOnlyWithThem) {
    Start(2);
    for (int s = 0; s <= 10; ++s)
        ui().numberCD[s] = "n" + std::to_string(s);
    ui().numberCD.resize(11);
    // No time shown here has -1 as its whole second, so the first ShowTime has to set the picture.
    ui().curTime = -1;
    ui().ShowTime(7.9f);
    EXPECT_EQ(ui().timeCD->sprite, "n7");
    EXPECT_FLOAT_EQ(ui().fillTime->fillAmount(), 1.0f) << "clamped: 7.9 of 7 s";
    ui().ShowTime(12.5f);
    EXPECT_EQ(ui().timeCD->sprite, "n10") << "past the last picture shows the last one";
    // A marker to detect a write: 12.1 has the same whole second as 12.5, so ShowTime must leave
    // the sprite alone. The next call, with 3.5, changes the second and sets both the picture and
    // the fill, 3.5 / 7 = 0.5.
    ui().timeCD->sprite = "unchanged";
    ui().ShowTime(12.1f);
    EXPECT_EQ(ui().timeCD->sprite, "unchanged");
    ui().ShowTime(3.5f);
    EXPECT_EQ(ui().timeCD->sprite, "n3");
    EXPECT_NEAR(ui().fillTime->fillAmount(), 0.5f, 1e-6f);
}

TEST_F(Hud, FirstThreeStarWinPaysGoldShowsTheWinPanelAndCollectLoadsTheNextLevel) {
    Start(1);
    FinishLine(4.0f);
    // Stops as soon as victory is set, so the waits below count from that moment: 1.4 s is still
    // before the payment at 1.5 s, and 0.2 s more is past it.
    ASSERT_TRUE(RunUntil([] { return GameController::gcon->victory; }));
    EXPECT_EQ(ui()._checker->GetComponent<qb::Image>()->sprite, ui().checkMark[1]);
    RunSeconds(1.4);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), 0) << "gold comes 1.5 s after the badge";
    EXPECT_FALSE(Shown(ui().winPanel));
    RunSeconds(0.2);
    EXPECT_EQ(PrefManager::pref->CurrentGold(), 20);
    ASSERT_TRUE(Shown(ui().winPanel));
    EXPECT_FALSE(Shown(ui().UICollectStar));
    EXPECT_EQ(Text(ui().goldEarn), "x20");
    EXPECT_TRUE(ui().doubleCollect->interactable);
    EXPECT_EQ(ui().starAnim->currentState(), "win3Star");
    // One entry per level of map 1: three stars for level 1, and a 0 that marks level 2 as open
    // but not yet won.
    EXPECT_EQ(PrefManager::pref->GetLevelData(1), (std::vector<int>{3, 0})) << "level 2 opens";

    // The length of the scene history serves as a counter here and in later tests: a load has
    // happened once it grows.
    const size_t loads = rt.scenes().history().size();
    qb::Button* collect = ui().collect.get();
    ui().CollectGold();
    // Both buttons go dead at once, so a second press while the coins fly cannot collect again or
    // double the gold.
    EXPECT_FALSE(collect->interactable);
    EXPECT_FALSE(ui().doubleCollect->interactable);
    RunSeconds(1.9);
    EXPECT_EQ(rt.scenes().history().size(), loads) << "the coins fly for 2 s first";
    ASSERT_TRUE(RunUntil([&] { return rt.scenes().history().size() > loads; }, 1.0));
    EXPECT_EQ(PrefManager::pref->CurrentLevel(), 2);
    EXPECT_EQ(Report()["panels"], qb::Report::Json::parse(R"(["checkWin", "win"])"));
    EXPECT_EQ(Report()["goldEarn"], 20);
}

TEST_F(Hud, DoubleGoldPaysFortyAndMovesOn) {
    Start(1);
    Win(4.0f);
    ui().WatchADSToDoubleCollect();  // no ads in this build: the reward comes at once
    // The win has already paid 20 and the video adds another 20. The total is 40, not 20 + 40.
    EXPECT_EQ(PrefManager::pref->CurrentGold(), 40);
    EXPECT_EQ(GameController::gcon->goldEarn, 40);
    EXPECT_EQ(Text(ui().goldEarn), "x40");
    EXPECT_FALSE(ui().doubleCollect->interactable);
    EXPECT_FALSE(ui().collect->interactable);
    const size_t loads = rt.scenes().history().size();
    // No CollectGold call is needed: the doubled reward leads to the next level by itself. The
    // gold is read again after the load to show that moving on pays nothing more.
    ASSERT_TRUE(RunUntil([&] { return rt.scenes().history().size() > loads; }, 3.0));
    EXPECT_EQ(PrefManager::pref->CurrentGold(), 40);
}

TEST_F(Hud, RepeatTwoStarWinOffersTheLostStarThenAWinPanelWithoutGold) {
    // Level 2 already holds three stars, so this win is a repeat and earns no gold.
    Start(2, [](qb::KeyValueStore& s) { s.SetString("LevelStar", "{\"1\":[3,3]}"); });
    Win(6.5f);
    ASSERT_TRUE(Shown(ui().UICollectStar));
    EXPECT_FALSE(Shown(ui().winPanel));
    // 3 + 3 = 6: the two-star repeat does not lower the three stars stored for level 2, or the
    // text would start with 5.
    EXPECT_EQ(Text(ui().txtStarCollect), "6/60");
    ui().CloseEarnStar();
    EXPECT_FALSE(Shown(ui().UICollectStar));
    ASSERT_TRUE(Shown(ui().winPanel));
    EXPECT_EQ(Text(ui().goldEarn), "x0");
    EXPECT_FALSE(ui().doubleCollect->interactable);
    EXPECT_EQ(ui().starAnim->currentState(), "win2Star");

    const size_t loads = rt.scenes().history().size();
    // With no gold earned the 2 s coin flight is skipped, so a limit of 0.5 s is enough and would
    // catch a wait for coins that never fly.
    ui().CollectGold();
    ASSERT_TRUE(RunUntil([&] { return rt.scenes().history().size() > loads; }, 0.5))
        << "no coins: the next level loads after 0.15 s";
    EXPECT_EQ(PrefManager::pref->CurrentGold(), 0);
    EXPECT_EQ(PrefManager::pref->CurrentLevel(), 3);
    EXPECT_EQ(Report()["panels"], qb::Report::Json::parse(R"(["checkWin", "earnStar", "win"])"));
}

TEST_F(Hud, WatchedVideoRestoresTheLostStar) {
    Start(2, [](qb::KeyValueStore& s) { s.SetString("LevelStar", "{\"1\":[3,2]}"); });
    Win(10.0f);  // one star
    ASSERT_TRUE(Shown(ui().UICollectStar));
    ui().WatchADSToEarnStar();
    EXPECT_EQ(GameController::gcon->starGet, 3);
    // Index 1 is level 2. The stored 2 rises to 3, so the restored star reaches the saved data and
    // not just the current grade.
    EXPECT_EQ(PrefManager::pref->GetLevelData(1).at(1), 3);
    EXPECT_FALSE(Shown(ui().UICollectStar));
    EXPECT_TRUE(Shown(ui().winPanel));
}

struct ThresholdCase {
    const char* stars;  // map 1 before the win; level 10 is won with its stored stars
    float length;
    int selectedAfter;
};

class LevelTenThreshold : public LevelFixture,
                          public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(LevelTenThreshold, NextMapNeedsTwentyStars) {
    const ThresholdCase c = GetParam();
    Start(10, [&](qb::KeyValueStore& s) {
        s.SetString("LevelStar", std::string("{\"1\":") + c.stars + "}");
    });
    Win(c.length);
    PrefManager* pref = PrefManager::pref;
    // Either map 2 is still closed or the total has reached 20, which lets one check serve both
    // rows of the table.
    EXPECT_TRUE(pref->GetLevelData(2).empty() || pref->CurrentStar() >= 20)
        << "the win itself opens level 11 only from 20 stars on";
    // Both rows win with fewer than three stars, so the lost-star offer is closed before Collect.
    UIController::uicon->CloseEarnStar();
    const size_t loads = rt.scenes().history().size();
    UIController::uicon->CollectGold();
    ASSERT_TRUE(RunUntil([&] { return rt.scenes().history().size() > loads; }, 3.0));
    // Map 2 gets its first entry in both rows, even with 19 stars. What differs is the selected
    // level: it stays at 10 below 20 stars and moves to 11 from there on.
    EXPECT_EQ(pref->GetLevelData(2), (std::vector<int>{0})) << "collect opens map 2";
    EXPECT_EQ(pref->CurrentLevel(), c.selectedAfter);
}

// The first row totals 9 * 2 + 1 = 19 and the second 10 * 2 = 20. Each length earns just the stars
// already stored for level 10 (10.0 gives one, 6.5 gives two), so the win leaves the total on its
// side of the limit.
INSTANTIATE_TEST_SUITE_P(Totals, LevelTenThreshold,
                         ::testing::Values(ThresholdCase{"[2,2,2,2,2,2,2,2,2,1]", 10.0f, 10},
                                           ThresholdCase{"[2,2,2,2,2,2,2,2,2,2]", 6.5f, 11}));

// The last level of the last whole map (20 of 25 layouts: the tail is no map) has no next
// level: the win opens none, and Collect ends on the game's last panel, with Home.
TEST_F(Hud, LastLevelsWinEndsOnTheGameDonePanelInsteadOfALevelThatDoesNotExist) {
    WriteLayouts(25);
    Start(20, [](qb::KeyValueStore& s) {
        s.SetString("LevelStar", "{\"1\":[3,3,3,3,3,3,3,3,3,3],\"2\":[3,3,3,3,3,3,3,3,3,0]}");
    });
    Win(4.0f);
    PrefManager* pref = PrefManager::pref;
    EXPECT_TRUE(pref->GetLevelData(3).empty()) << "no map after the last one";
    ASSERT_TRUE(Shown(ui().winPanel));
    const size_t loads = rt.scenes().history().size();
    ui().CollectGold();
    ASSERT_TRUE(RunUntil([&] { return Shown(ui().gameDonePanel); }, 3.0));
    EXPECT_FALSE(Shown(ui().winPanel));
    EXPECT_EQ(Text(ui().txtGameDoneStar), pref->StarTotalText());
    // Runs on for another second, because a load that was merely delayed would not show right when
    // the panel appears.
    RunSeconds(1.0);
    EXPECT_EQ(rt.scenes().history().size(), loads) << "no level loads after the last one";
    EXPECT_EQ(pref->CurrentLevel(), 20);
    EXPECT_EQ(pref->CurrentGold(), 20);
    EXPECT_EQ(Report()["panels"], qb::Report::Json::parse(R"(["checkWin", "win", "gameDone"])"));

    ui().LoadSceneLoading();  // the panel's Home
    ASSERT_TRUE(RunUntil([&] { return rt.scenes().history().size() > loads; }, 1.0));
    EXPECT_EQ(rt.scenes().history().back(), "LoadingScene");
}

// A player on an open map who leaves a win by Home still finds the next level open: the
// win asks only that the next level's map be playable (20 stars for map 2), not more.
TEST_F(Hud, WinOnAnOpenMapOpensTheNextLevelWithoutCollect) {
    // Level 15 is the fifth of map 2, and its 0 marks it as open. The stored total is 20 + 4 = 24.
    // The win turns the 0 into 1 and appends a 0 for level 16, with no Collect in between.
    Start(15, [](qb::KeyValueStore& s) {
        s.SetString("LevelStar", R"({"1":[2,2,2,2,2,2,2,2,2,2],"2":[1,1,1,1,0]})");
    });
    Win(10.0f);  // one star: 25 stars in all
    EXPECT_EQ(PrefManager::pref->GetLevelData(2), (std::vector<int>{1, 1, 1, 1, 1, 0}));
}

TEST_F(Hud, RatingBoxOpensTheMailForLowRatingsAndTheStoreForHighOnes) {
    Start(2);
    ui().OpenRateUp();
    ASSERT_TRUE(Shown(ui().RateBox));
    EXPECT_FALSE(ui().rateBtn->interactable);
    // Pressed before any star is chosen: no link opens and the box stays up, so the handler holds
    // even when called past the disabled button.
    ui().OnClickRateNow();
    EXPECT_TRUE(Links().empty()) << "nothing happens without a rating";
    EXPECT_TRUE(Shown(ui().RateBox));

    ui().ClickRate(3);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(ui().rateStars[i]->gameObject().GetComponent<qb::Animator>()->currentState(),
                  i < 3 ? "Star0" : "Hide");
    EXPECT_TRUE(ui().rateBtn->interactable);
    ui().OnClickRateNow();
    ASSERT_EQ(Links().size(), 1u);
    // The subject and body are percent-encoded for a mailto address: %20 is a space and %3F a
    // question mark.
    EXPECT_EQ(Links()[0], "mailto:" + PrefManager::pref->emailCSKH +
                              "?subject=Feedback%20about%20Quellbrook"
                              "&body=Tell%20us%20the%20problems%20that%20you%20are%20facing%3F");
    // A low rating sets rateApp but leaves FirstRate unwritten. The high rating further down,
    // which opens the store page, is what stores "done".
    EXPECT_FALSE(Store().HasKey("FirstRate"));
    EXPECT_TRUE(PrefManager::pref->rateApp);
    EXPECT_FALSE(Shown(ui().RateBox));

    ui().OpenRateUp();
    ui().ClickRate(5);
    ui().OnClickRateNow();
    ASSERT_EQ(Links().size(), 2u);
    EXPECT_EQ(Links()[1], PrefManager::pref->linkIOSStore);
    EXPECT_EQ(Store().GetString("FirstRate", ""), "done");
    EXPECT_EQ(Report()["links"].size(), 2u);
}

TEST_F(Hud, FifthWinOfTheRunOpensTheRatingBox) {
    Start(2);
    // The count is set by hand instead of playing four levels. The win below makes it five, and
    // the rating box then opens after the win panel.
    PrefManager::pref->levelRate = 4;  // four wins since the game started
    Win(4.0f);
    EXPECT_TRUE(Shown(ui().RateBox));
    EXPECT_FALSE(ui().rateBtn->interactable) << "no star chosen yet";
    EXPECT_EQ(Report()["panels"], qb::Report::Json::parse(R"(["checkWin", "win", "rate"])"));
}

TEST_F(Hud, PausePanelsCloseDrawing) {
    Start(2);
    EXPECT_FALSE(ui()._CheckPausing());
    ui().RateBox->SetActive(true);
    // The call works out the state from the open panels and the same value appears in
    // GameController's pausing, so each change of a panel is followed by a new call.
    EXPECT_TRUE(ui()._CheckPausing());
    EXPECT_TRUE(GameController::gcon->pausing);
    ui().RateBox->SetActive(false);
    EXPECT_FALSE(ui()._CheckPausing());
    EXPECT_FALSE(GameController::gcon->pausing);
}

// Every button of a result panel is a comfortable target (130 units of the 1080x1920
// layout) and overlaps neither another button nor a picture or word of the panel.
TEST_F(Hud, PanelButtonsAreLargeAndClearOfThePanelsContent) {
    Start(2);
    auto rectOf = [](const qb::GameObject& go) {
        return go.GetComponent<qb::RectTransform>()->rect();
    };
    // Strict comparisons, so rectangles that merely touch do not overlap: one that ends at 130 and
    // one that starts at 130 pass.
    auto overlap = [](const qb::UiRect& a, const qb::UiRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    // The size test comes first because s.size() - tail.size() is unsigned: for a name shorter
    // than the tail it would wrap round and compare would throw.
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (const qb::Ref<qb::GameObject>& panel :
         {ui().winPanel, ui().UICollectStar, ui().RateBox, ui().levelErrorPanel}) {
        SCOPED_TRACE(panel->name);
        // Each panel is opened for its own measurements and closed again at the end of the loop,
        // so no two of them are open together.
        panel->SetActive(true);
        std::vector<qb::GameObject*> buttons, content;
        for (qb::Button* b : panel->GetComponentsInChildren<qb::Button>())
            buttons.push_back(&b->gameObject());
        // The board, its shade, ribbon and heading frame everything; the rest is content.
        for (qb::Image* i : panel->GetComponentsInChildren<qb::Image>()) {
            const std::string& n = i->gameObject().name;
            if (!i->gameObject().GetComponent<qb::Button>() && !endsWith(n, "Board") &&
                !endsWith(n, "Shade") && !endsWith(n, "Ribbon"))
                content.push_back(&i->gameObject());
        }
        for (qb::Text* t : panel->GetComponentsInChildren<qb::Text>())
            if (!endsWith(t->gameObject().name, "Heading")) content.push_back(&t->gameObject());
        ASSERT_FALSE(buttons.empty());
        for (qb::GameObject* b : buttons) {
            SCOPED_TRACE(b->name);
            const qb::UiRect r = rectOf(*b);
            EXPECT_GE(std::min(r.width, r.height), 130.0f);
            for (qb::GameObject* other : buttons) {
                if (other != b) {
                    EXPECT_FALSE(overlap(r, rectOf(*other))) << other->name;
                }
            }
            for (qb::GameObject* c : content) {
                // A button's own label and icon lie inside it by design, so its children are left
                // out. Anything else on the panel has to keep clear.
                if (!c->transform().IsChildOf(&b->transform())) {
                    EXPECT_FALSE(overlap(r, rectOf(*c))) << c->name;
                }
            }
        }
        panel->SetActive(false);
    }
}

// With a notch, the top bar moves below it (from the next frame: the safe area is
// fitted once per change); without one it keeps to the top edge.
TEST_F(Hud, TopBarStaysInsideTheSafeArea) {
    Start(2);
    const qb::GameObject& home = *ui().hideUIs.front().get();  // btnHome
    const qb::Canvas* canvas = home.GetComponentInParent<qb::Canvas>();
    const float top = canvas->rect().height;
    const float inset = 120.0f;  // screen pixels
    const float before = home.GetComponent<qb::RectTransform>()->rect().max().y;
    qb::Screen::SetSafeAreaInsets(0, inset, 0, 0);
    rt.RunFrames(1);
    const float after = home.GetComponent<qb::RectTransform>()->rect().max().y;
    // The insets are set through a static call, not on this test's runtime, so they go back to
    // zero here, and one more frame lets the layout follow.
    qb::Screen::SetSafeAreaInsets(0, 0, 0, 0);
    rt.RunFrames(1);
    EXPECT_LE(before, top);
    // The inset is in screen pixels and the rectangles are in canvas units, hence the division: at
    // a scale factor of 0.5, 120 pixels would be 240 units. Since y grows upwards, moving down
    // makes the value after the change the smaller one.
    EXPECT_NEAR(before - after, inset / canvas->scaleFactor(), 0.01f);
}

}  // namespace
