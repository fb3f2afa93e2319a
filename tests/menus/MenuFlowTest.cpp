/*
 * Plays through the menus of the whole game as a player would, by tapping buttons by name and
 * pressing keys, and checks which panels are open after each step. Launch installs the game, seeds
 * the store and loads the first scene; Tap and Key then send input and run the frames it needs to
 * take effect. Panels gives the open panels by name, and most tests are a chain of such steps in
 * which each one starts from the panel the last one left open. The last tests measure the drawn
 * buttons instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "level/GameController.h"
#include "menus/PauseBox.h"
#include "menus/UIPanel.h"
#include "menus/UISkin.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"
#include "progress/PrefManager.h"
#include "progress/PrefServices.h"

namespace {

// The whole game, headless, through its own scenes and screen files, on a store that has
// run before: map 1 with its first three levels open, 100 gold.
class MenuFlow : public ::testing::Test {
  protected:
    // The order counts: InstallGame comes before the store is fetched from the runtime, and the
    // seeding comes before LoadScene, so the game starts on the seeded progress. Level 0 starts in
    // the menu, another number starts in that level, which gets 10 frames to settle instead of 3.
    // In the default record the first two levels are won with 3 and 2 stars, and the 0 is the
    // newest open level.
    void Launch(int level = 0, const std::string& levelStar = R"({"1":[3,2,0]})") {
        options.headless = true;
        options.developer = true;  // the HideUI toggle is a button of the start panel too
        options.level = level;
        ui = rt.AddSystem(std::make_unique<qb::UiSystem>(rt));
        std::string error;
        ASSERT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
        qb::KeyValueStore& store = PrefServices::Of(rt)->store();
        store.SetString("player_data", "1.0.0");
        store.SetString("LevelStar", levelStar);
        store.SetInt("Gold", 100);
        rt.scenes().LoadScene(rt, content::LaunchScene(options));
        rt.RunFrames(level ? 10 : 3);
    }
    // A failed assertion leaves Tap but not the calling test, so the message lists the open panels
    // to show where the chain broke. The two frames let the tap's effect land.
    void Tap(const std::string& name) {
        ASSERT_TRUE(ui->TapByName(name)) << name << " in " << ::testing::PrintToString(Panels());
        rt.RunFrames(2);
    }
    // A full press and release, each in a frame of its own. BeginFrame goes before each event so
    // that the press is not still fresh in the frame of the release.
    void Key(const std::string& key) {
        rt.input().BeginFrame();
        rt.input().KeyDown(key);
        rt.Frame(1.0f / 60);
        rt.input().BeginFrame();
        rt.input().KeyUp(key);
        rt.Frame(1.0f / 60);
    }
    std::vector<std::string> Panels() { return UIPanel::ActiveNames(rt); }
    std::string Scene() { return rt.scenes().activeScene(); }

    qb::Runtime rt;
    qb::LaunchOptions options;
    qb::Report report;
    qb::AppHooks hooks;
    qb::UiSystem* ui = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(MenuFlow, MapListLevelThreeHomeAndTheShopByTapsAlone) {
    Launch();
    EXPECT_EQ(Panels(), Names{"UIMenu"});
    Tap("btnSelectMap");
    EXPECT_EQ(Panels(), Names{"UISelectMap"});
    Tap("btnMap1");
    EXPECT_EQ(Panels(), Names{"UISelectLevel"});
    // Level 3 is the 0 in the seeded record: open, but not won yet.
    Tap("btnLevel3");
    rt.RunFrames(10);
    ASSERT_EQ(Scene(), "GamePlay");
    ASSERT_TRUE(GameController::gcon);
    EXPECT_EQ(GameController::gcon->level, 3);
    EXPECT_EQ(Panels(), Names{"HudCanvas"});

    Tap("btnHome");
    rt.RunFrames(5);
    ASSERT_EQ(Scene(), "LoadingScene");
    EXPECT_EQ(Panels(), Names{"UISelectMap"}) << "Home leads back to the map list";
    Tap("btnBack");
    EXPECT_EQ(Panels(), Names{"UIMenu"});

    Tap("btnSkin");
    // The shop opens over the start panel, which stays active, so both names are listed.
    EXPECT_EQ(Panels(), (Names{"UIMenu", "Shop"}));
    Tap("btnSkinPrice2");
    // The purchase takes 40 of the 100 gold and puts the skin on at once. Tapping the status
    // button of skin 1 then changes back without a price.
    EXPECT_EQ(PrefManager::pref->CurrentGold(), 60);
    EXPECT_EQ(PrefManager::pref->CurrentSkin()->id, "2");
    Tap("btnSkinStatus1");
    EXPECT_EQ(PrefManager::pref->CurrentSkin()->id, "1");
    Key("Escape");
    EXPECT_EQ(Panels(), Names{"UIMenu"});
    // The start panel's label must show the new amount after the shop has closed.
    EXPECT_EQ(rt.Find("txtGold")->GetComponent<qb::Text>()->text, "x60");
}

TEST_F(MenuFlow, FortyStarsOpenTheThirdMapWhoseFirstLevelPlaysFromTheList) {
    // Ten levels with 3 stars and ten with 1 make 30 + 10 = 40. There is no record for map 3 here,
    // so the stars alone must open it.
    Launch(0, R"({"1":[3,3,3,3,3,3,3,3,3,3],"2":[1,1,1,1,1,1,1,1,1,1]})");
    Tap("btnSelectMap");
    Tap("btnMap3");
    EXPECT_EQ(Panels(), Names{"UISelectLevel"});
    // Levels are numbered on across the maps: ten in each of the first two, so map 3 begins at 21.
    Tap("btnLevel21");
    rt.RunFrames(10);
    ASSERT_EQ(Scene(), "GamePlay");
    ASSERT_TRUE(GameController::gcon);
    EXPECT_EQ(GameController::gcon->level, 21);
    EXPECT_EQ(GameController::gcon->targets.size(), 1u) << "the level's layout was built";
    Tap("btnHome");
    rt.RunFrames(5);
    EXPECT_EQ(Scene(), "LoadingScene");
    EXPECT_EQ(Panels(), Names{"UISelectMap"});
}

TEST_F(MenuFlow, EscapeGoesOneStepBackAndAsksBeforeQuitting) {
    Launch();
    Tap("btnSelectMap");
    Tap("btnMap1");
    Key("Escape");
    EXPECT_EQ(Panels(), Names{"UISelectMap"});
    // ACBack takes the same way back as Escape, here from the map list to the start panel.
    Key("ACBack");
    EXPECT_EQ(Panels(), Names{"UIMenu"});
    Tap("btnSettings");
    EXPECT_EQ(Panels(), Names{"UISettings"});
    Key("Escape");
    EXPECT_EQ(Panels(), Names{"UIMenu"});

    Key("Escape");
    EXPECT_EQ(Panels(), (Names{"UIMenu", "QuitBox"}));
    Key("Escape");
    EXPECT_EQ(Panels(), Names{"UIMenu"}) << "Esc again stays";
    EXPECT_FALSE(rt.quitRequested());
    // The box was closed by the second Escape, so it has to be opened again before Return can
    // press its button.
    Key("Escape");
    Key("Return");
    EXPECT_TRUE(rt.quitRequested()) << "Enter presses the box's main button: Quit";
}

TEST_F(MenuFlow, EnterPressesThePanelsMainButton) {
    Launch();
    Tap("btnSelectMap");
    Key("Return");
    EXPECT_EQ(Panels(), Names{"UISelectLevel"}) << "the newest open map";
    // The keypad's Enter does the same as Return: the panel is now the level list, so it starts a
    // level.
    Key("KeypadEnter");
    rt.RunFrames(10);
    ASSERT_EQ(Scene(), "GamePlay");
    EXPECT_EQ(GameController::gcon->level, 3) << "the newest open level";
}

TEST_F(MenuFlow, EscapePausesALevelInPlayAndRRestartsIt) {
    Launch(2);
    ASSERT_EQ(Scene(), "GamePlay");
    EXPECT_EQ(Panels(), Names{"HudCanvas"});
    Key("Escape");
    EXPECT_EQ(Panels(), (Names{"HudCanvas", "PauseBox"}));
    EXPECT_EQ(rt.clock().timeScale, 0.0f);
    EXPECT_TRUE(GameController::gcon->pausing) << "drawing is closed";
    // Frames go on running while the game is paused, but fixed time must not move by a single
    // step, hence the exact comparison.
    const double paused = rt.clock().fixedTime;
    rt.RunFrames(30);
    EXPECT_EQ(rt.clock().fixedTime, paused) << "the clock stands still";
    Key("Escape");
    EXPECT_EQ(Panels(), Names{"HudCanvas"});
    EXPECT_EQ(rt.clock().timeScale, 1.0f);
    EXPECT_FALSE(GameController::gcon->pausing);

    // Leaving from the pause box must set the time scale back to 1, or the menu would be left with
    // a stopped clock.
    Key("Escape");
    Tap("btnPauseHome");
    rt.RunFrames(5);
    EXPECT_EQ(Scene(), "LoadingScene");
    EXPECT_EQ(rt.clock().timeScale, 1.0f);
    Tap("btnMap1");
    Tap("btnLevel2");
    rt.RunFrames(10);
    // Counted just before R, so one more entry means exactly one load: the restart loads the scene
    // again, and does it once.
    const size_t loads = rt.scenes().history().size();
    Key("R");
    rt.RunFrames(10);
    EXPECT_EQ(rt.scenes().history().size(), loads + 1) << "R plays the level again";
    EXPECT_EQ(Scene(), "GamePlay");
    EXPECT_EQ(GameController::gcon->level, 2);
}

TEST_F(MenuFlow, TheWinPanelsShopOpensOverTheLevelAndDressesItsDogsAtOnce) {
    Launch(1);
    // Opened by a direct call to the store, so the level need not be won first.
    PrefManager::pref->OpenShop();
    rt.RunFrames(2);
    EXPECT_EQ(Panels(), (Names{"HudCanvas", "Shop"}));
    EXPECT_EQ(GameController::gcon->DogSkin, 1);
    Tap("btnSkinPrice2");
    // No scene is loaded between the purchase and this check, so the running level itself must
    // have taken the new skin.
    EXPECT_EQ(GameController::gcon->DogSkin, 2) << "the level's dogs wear the new skin";
    EXPECT_EQ(rt.Find("txtGold")->GetComponent<qb::Text>()->text, "x60")
        << "the level's gold label follows";
    Key("Escape");
    EXPECT_EQ(Panels(), Names{"HudCanvas"});
}

TEST_F(MenuFlow, TheShopShowsEverySkinOnItsBoard) {
    Launch();
    Tap("btnSkin");
    const size_t catalogue = PrefManager::pref->skins.size();
    qb::UiRect board{};
    std::vector<qb::UiRect> entries;
    for (const qb::UiCanvasView& view : qb::UiTree::Collect(rt, false)) {
        for (const qb::UiNode& node : view.nodes) {
            // The parent's name is checked as well, so a Board in another panel is not taken for
            // the shop's. If none is found the rectangle stays empty and the checks below fail.
            if (node.object->name == "Board" && node.object->transform().parent() &&
                node.object->transform().parent()->gameObject().name == "Shop")
                board = node.drawn;
            if (node.object->GetComponent<UISkin>()) entries.push_back(node.drawn);
        }
    }
    // Compared first, since a skin with no entry would otherwise pass unnoticed: the loop looks at
    // the entries found.
    ASSERT_EQ(entries.size(), catalogue);
    for (size_t i = 0; i < entries.size(); ++i) {
        const qb::UiRect& e = entries[i];
        EXPECT_TRUE(board.Contains(e.min()) && board.Contains(e.max())) << "skin " << i + 1;
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const qb::UiRect& o = entries[j];
            EXPECT_FALSE(e.x < o.x + o.width && o.x < e.x + e.width && e.y < o.y + o.height &&
                         o.y < e.y + e.height)
                << "skins " << i + 1 << " and " << j + 1;
        }
    }
}

// Every button of every panel: a touch area of at least 48 dp (130 units of the 1080 x
// 1920 reference) both ways, and no two areas of one panel overlapping.
void CheckTouchAreas(qb::Runtime& rt, const std::string& state) {
    // Looks at the topmost panel alone, so the buttons of a panel behind it, such as the start
    // panel behind the quit question, are neither measured nor compared.
    UIPanel* top = UIPanel::Top(rt);
    ASSERT_TRUE(top) << state;
    struct Area {
        std::string name;
        qb::UiRect rect;
    };
    std::vector<Area> areas;
    for (const qb::UiCanvasView& view : qb::UiTree::Collect(rt, false)) {
        for (const qb::UiNode& node : view.nodes) {
            if (!node.object->GetComponent<qb::Button>()) continue;
            if (!node.object->transform().IsChildOf(&top->transform())) continue;
            areas.push_back({node.object->name, node.drawn});
        }
    }
    // Without this a panel whose buttons were not found would pass, as both loops below would have
    // nothing to do.
    EXPECT_FALSE(areas.empty()) << state;
    for (size_t i = 0; i < areas.size(); ++i) {
        const qb::UiRect& a = areas[i].rect;
        EXPECT_GE(a.width, 130.0f) << state << ": " << areas[i].name;
        EXPECT_GE(a.height, 130.0f) << state << ": " << areas[i].name;
        for (size_t j = i + 1; j < areas.size(); ++j) {
            const qb::UiRect& b = areas[j].rect;
            // Two areas overlap when they do so on both axes. Edges that just touch are allowed:
            // with a from 0 to 130 and b starting at 130, 130 < 0 + 130 is false.
            const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width &&
                                 a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << state << ": " << areas[i].name << " and " << areas[j].name;
        }
    }
}

TEST_F(MenuFlow, EveryMenuButtonIsLargeAndClearOfTheOthers) {
    Launch();
    CheckTouchAreas(rt, "start panel");
    // Escape on the start panel asks the quit question, and the next Escape takes it away again,
    // so that the settings button can be tapped.
    Key("Escape");
    CheckTouchAreas(rt, "quit question");
    Key("Escape");
    Tap("btnSettings");
    CheckTouchAreas(rt, "settings");
    Key("Escape");
    Tap("btnSelectMap");
    CheckTouchAreas(rt, "map list");
    Tap("btnMap1");
    CheckTouchAreas(rt, "level list");
    // Two steps back, from the level list over the map list to the start panel, which has the shop
    // button.
    Key("Escape");
    Key("Escape");
    Tap("btnSkin");
    CheckTouchAreas(rt, "shop");
}

TEST_F(MenuFlow, EveryLevelButtonIsLargeAndClearOfTheOthers) {
    Launch(1);
    CheckTouchAreas(rt, "HUD");
    Key("Escape");
    CheckTouchAreas(rt, "pause box");
    Key("Escape");
    // These panels are switched on directly instead of being reached by play. They are found among
    // the runtime's objects by name while still inactive.
    for (const char* board : {"UICollectStar", "WinPanel", "RateBox", "LevelError"}) {
        qb::GameObject* panel = nullptr;
        for (qb::GameObject* go : rt.Objects())
            if (go->name == board) panel = go;
        ASSERT_TRUE(panel) << board;
        panel->SetActive(true);
        CheckTouchAreas(rt, board);
        // Closed again before the next one opens, so that Top finds the panel under test and not
        // the previous one.
        panel->SetActive(false);
    }
}

}  // namespace
