/*
 * Drives the menu scene's controller and start panel on a progress store in memory, with the
 * panels built in code. Start makes the store and its loading pop-up, then BuildMenu puts the
 * canvas together and points the menu at its parts. The tests run a frame before they look at the
 * panels, since the menu settles what is open during its first frame. The store outlives the
 * canvas, so calling BuildMenu again on the same store plays the part of a return to the menu.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/MainMenu.h"
#include "menus/MenuFixture.h"
#include "menus/UIGameplay.h"

namespace {

// The menu scene's controller and start panel on a store that has run before.
class MainMenuTest : public ::testing::Test {
  protected:
    // The pop-up hangs under the store's object, which survives scene loads, so a rebuilt menu
    // still finds it. The store stays null until this has run.
    void Start(const std::string& levelStar = R"({"1":[3,0]})", int gold = 0) {
        store = f.CreateStore(levelStar, gold);
        qb::GameObject& root = store->gameObject();
        pop = f.rt.CreateObject("LoadingPop", &root.transform());
        store->loadingPop = pop;
        BuildMenu();
    }
    // What the menu scene holds; it is built anew each time the scene loads.
    void BuildMenu() {
        // The references are filled in after AddComponent, so the canvas is put together between
        // BeginBuild and EndBuild.
        f.rt.BeginBuild();
        qb::GameObject* scene = f.rt.CreateObject("MenuCanvas");
        startPanel = MenuFixture::Child(*scene, "UIMenu");
        mapPanel = MenuFixture::Child(*scene, "UISelectMap");
        // Closed from the start: a test that finds the map panel open knows the menu opened it.
        mapPanel->SetActive(false);
        menu = scene->AddComponent<MainMenu>();
        menu->UIMenu = startPanel;
        menu->UIMap = mapPanel;
        menu->golds = {MenuFixture::ChildWith<qb::Text>(*startPanel, "gold"),
                       MenuFixture::ChildWith<qb::Text>(*mapPanel, "gold")};
        menu->hintShoping = MenuFixture::Child(*startPanel, "hintShoping");
        qb::GameObject* toggle = MenuFixture::Child(*scene, "hideUI");
        MenuFixture::ChildWith<qb::Text>(*toggle, "label");
        menu->hideUI = toggle;
        gameplay = startPanel->AddComponent<UIGameplay>();
        gameplay->btnPlay = MenuFixture::ChildWith<qb::Button>(*startPanel, "btnPlay");
        gameplay->btnSkin = MenuFixture::ChildWith<qb::Button>(*startPanel, "btnSkin");
        gameplay->uiSelectMap = mapPanel;
        f.rt.EndBuild();
    }
    std::string ToggleLabel() const {
        // The toggle is inactive when the developer flag is off and its label is read even then,
        // hence the true.
        return menu->hideUI->GetComponentInChildren<qb::Text>(true)->text;
    }

    MenuFixture f{20};
    PrefManager* store = nullptr;
    qb::Ref<qb::GameObject> pop;
    qb::GameObject* startPanel = nullptr;
    qb::GameObject* mapPanel = nullptr;
    MainMenu* menu = nullptr;
    UIGameplay* gameplay = nullptr;
};

TEST_F(MainMenuTest, LeavingALevelForTheMapListOpensItOnce) {
    Start();
    // Set before the menu's first frame, which reads the flag and clears it.
    store->BackToLevel = true;
    f.Run(1);
    EXPECT_FALSE(startPanel->activeSelf());
    EXPECT_TRUE(mapPanel->activeSelf());
    EXPECT_FALSE(store->BackToLevel);

    // The old canvas goes and a frame passes before BuildMenu replaces the pointers to it. The
    // store stays, so a flag left set would open the map list again.
    f.rt.Destroy(&menu->gameObject());
    f.Run(1);
    BuildMenu();
    f.Run(1);
    EXPECT_TRUE(startPanel->activeSelf()) << "the next return opens the start panel";
    EXPECT_FALSE(mapPanel->activeSelf());
}

TEST_F(MainMenuTest, GoldLabelsHintAndLoadingOverlay) {
    Start(R"({"1":[0]})", 0);
    EXPECT_TRUE(pop->activeSelf()) << "up until the menu's first frame";
    f.Run(1);
    EXPECT_FALSE(pop->activeSelf());
    for (const auto& label : menu->golds)
        EXPECT_EQ(label->text, "x0");
    EXPECT_FALSE(menu->hintShoping->activeSelf()) << "skin 1 is worn, skin 2 costs 60";

    pop->SetActive(true);  // a pop-up that shows while the menu is up goes on the next step
    f.Run(2);
    EXPECT_FALSE(pop->activeSelf());

    store->AddGold(60);
    menu->ChangeGoldValue();
    // The second label belongs to the closed map panel, so labels out of sight are refreshed too.
    EXPECT_EQ(menu->golds[1]->text, "x60");
}

TEST_F(MainMenuTest, TheShopHintShowsWhenALockedSkinIsAffordable) {
    // Same records as in the test above, with 60 gold instead of 0, so the gold alone decides the
    // hint.
    Start(R"({"1":[0]})", 60);
    f.Run(1);
    EXPECT_TRUE(menu->hintShoping->activeSelf());
}

TEST_F(MainMenuTest, PlayStartsTheStoredLevelOrLevelOne) {
    for (const int stored : {7, 0}) {
        MenuFixture fresh(20);
        // For 0 the key is not written at all, so Play has to fall back to level 1 and store that
        // number itself.
        if (stored) fresh.memory->SetInt("SelectedLevel", stored);
        fresh.CreateStore(R"({"1":[3,3,3,3,3,3,0]})");
        fresh.rt.BeginBuild();
        auto* start = fresh.rt.CreateObject("UIMenu")->AddComponent<UIGameplay>();
        start->btnPlay = MenuFixture::ChildWith<qb::Button>(start->gameObject(), "btnPlay");
        fresh.rt.EndBuild();
        start->btnPlay->Click();
        fresh.Run(2);
        EXPECT_EQ(fresh.rt.scenes().activeScene(), "GamePlay");
        EXPECT_EQ(fresh.memory->GetInt("SelectedLevel", -1), stored ? 7 : 1);
        EXPECT_EQ(fresh.SoundsNamed("Button_Click_Tavik"), 1u);
    }
}

TEST_F(MainMenuTest, PlayWithoutAnyMapRecordOpensTheMapList) {
    Start();
    f.Run(1);
    // Cleared once the menu is up, so Play meets the empty record at the click: it swaps the
    // panels and the scene stays the same.
    store->MapStars.Clear();
    gameplay->btnPlay->Click();
    f.Run(2);
    EXPECT_EQ(f.rt.scenes().activeScene(), "LoadingScene");
    EXPECT_FALSE(startPanel->activeSelf());
    EXPECT_TRUE(mapPanel->activeSelf());
}

TEST_F(MainMenuTest, TheHideUIToggleIsForDevelopersAndFlipsTheSwitch) {
    for (const bool developer : {false, true}) {
        f.services->developer = developer;
        // The second pass keeps the store and builds another menu, so the flag is set before each
        // build. The toggle calls below act on that second menu, with the developer flag on.
        if (!store)
            Start();
        else
            BuildMenu();
        f.Run(1);
        EXPECT_EQ(menu->hideUI->activeSelf(), developer);
        EXPECT_EQ(ToggleLabel(), "HideUI:OFF");
    }
    menu->ToggleHideUI();
    EXPECT_TRUE(store->hideUI);
    EXPECT_EQ(ToggleLabel(), "HideUI:ON");
    menu->ToggleHideUI();
    EXPECT_FALSE(store->hideUI);
    EXPECT_EQ(ToggleLabel(), "HideUI:OFF");
}

}  // namespace
