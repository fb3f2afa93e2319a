/*
 * Drives the menu's map list and level list through their public parts: saved stars go in as JSON,
 * the panels are built, and the tests read labels, sprites, fill amounts and active flags off the
 * spawned entries. Build has to run before Maps, OpenMap or Entry, since it sets the pointers they
 * follow, and Entry needs a map opened first, because that is what fills the level list. OpenMap
 * goes through the button's object name, so the names given to entries are part of what is tested.
 * The last two tests skip this scene and set up one level entry, or a bare map panel, themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/MenuFixture.h"
#include "menus/UILevel.h"
#include "menus/UIMap.h"
#include "menus/UISelectLevel.h"
#include "menus/UISelectMap.h"

namespace {

// The map list and the level list of the menu, built the way the menu scene builds them:
// the level list first (hidden), then the map list whose creation spawns the entries.
struct SelectionScene {
    // Ten layouts make one map, so the default of 30 gives three maps and 60 gives six.
    explicit SelectionScene(int layouts = 30) : f(layouts) {}

    // The JSON maps a map's number to the stars of its open levels, in level order: {"1":[3,2,0]}
    // means that map 1 has three open levels with 5 stars in all. A level missing from the array
    // is locked.
    void Build(const std::string& levelStar) {
        store = f.CreateStore(levelStar);
        // The fields are wired between BeginBuild and EndBuild so that the components already have
        // their prefabs, parents and labels when they start up at EndBuild.
        f.rt.BeginBuild();
        start = f.rt.CreateObject("UIMenu");
        qb::GameObject* levelPanel = f.rt.CreateObject("UISelectLevel");
        levelList = levelPanel->AddComponent<UISelectLevel>();
        levelList->levelPrefab = MenuFixture::LevelEntry();
        levelList->levelParent = MenuFixture::Child(*levelPanel, "Levels");
        levelList->btnBack = MenuFixture::ChildWith<qb::Button>(*levelPanel, "btnBack");
        levelList->imgStarFill = MenuFixture::ChildWith<qb::Image>(*levelPanel, "imgStarFill");
        levelList->imgUnlockFill = MenuFixture::ChildWith<qb::Image>(*levelPanel, "imgUnlockFill");
        for (auto* label : {&levelList->txtTotalStar, &levelList->txtTotalStarInMap,
                            &levelList->txtLevel, &levelList->txtUnlock})
            *label = MenuFixture::ChildWith<qb::Text>(*levelPanel, "label");
        // Hidden inside the build scope, so the level list starts closed. The locked-map test
        // relies on this when it expects the list to be still inactive after a click.
        levelPanel->SetActive(false);
        mapPanel = f.rt.CreateObject("UISelectMap");
        // The level list's Back button returns to this panel, while the map list's own Back is
        // wired to the start object.
        levelList->uiBack = mapPanel;
        auto* maps = mapPanel->AddComponent<UISelectMap>();
        maps->mapPrefab = MenuFixture::MapEntry();
        maps->mapParent = MenuFixture::Child(*mapPanel, "Maps");
        maps->uiBack = start;
        maps->uiSelectLevel = levelList;
        maps->btnBack = MenuFixture::ChildWith<qb::Button>(*mapPanel, "btnBack");
        maps->txtCurrentStar = MenuFixture::ChildWith<qb::Text>(*mapPanel, "txtCurrentStar");
        selectMap = maps;
        f.rt.EndBuild();
    }
    // Read from the hierarchy on each call. The tests index the result by map number minus one, so
    // the entries must come in map order.
    std::vector<UIMap*> Maps() const {
        return selectMap->mapParent->GetComponentsInChildren<UIMap>(true);
    }
    // Takes the map number from 1, unlike the indexes into Maps(). A failed ASSERT_TRUE leaves
    // only this helper, so the calling test runs on with no map opened.
    void OpenMap(int number) {
        qb::GameObject* button = f.rt.Find("btnMap" + std::to_string(number));
        ASSERT_TRUE(button);
        button->GetComponent<qb::Button>()->Click();
    }
    // Index from 0 within the opened map; at() throws if no map has filled the list. Opening
    // another map replaces the entries, so don't keep the pointer across OpenMap.
    UILevel* Entry(int k) const { return levelList->levels.at(size_t(k)).get(); }
    std::vector<std::string> StarSprites(int k) const {
        std::vector<std::string> out;
        for (const auto& s : Entry(k)->stars)
            out.push_back(s->sprite);
        return out;
    }

    MenuFixture f;
    // These pointers stay null until Build and refer to objects in the fixture's runtime, so they
    // must not outlive it.
    PrefManager* store = nullptr;
    qb::GameObject* start = nullptr;
    qb::GameObject* mapPanel = nullptr;
    UISelectMap* selectMap = nullptr;
    UISelectLevel* levelList = nullptr;
};

// Each test gets its own scene of 30 layouts, not yet built, so that it can choose the saved stars
// it passes to Build.
class SelectionTest : public ::testing::Test, protected SelectionScene {};

TEST_F(SelectionTest, MapEntriesShowTheirRangeRequirementAndStars) {
    Build(R"({"1":[3,2,0]})");
    const std::vector<UIMap*> maps = Maps();
    ASSERT_EQ(maps.size(), 3u);
    const char* titles[] = {"1 - 10", "11 - 20", "21 - 30"};
    // Each map needs 20 stars more than the one before it: 0, 20, 40.
    const char* needs[] = {"0", "20", "40"};
    for (size_t m = 0; m < 3; ++m) {
        EXPECT_EQ(maps[m]->txtMapTitle->text, titles[m]);
        EXPECT_EQ(maps[m]->txtStarUnlock->text, needs[m]);
        EXPECT_EQ(maps[m]->btnMap->gameObject().name, "btnMap" + std::to_string(m + 1));
        // Despite its name, goUnlock is what a locked map shows; pnlStar is shown only on an open
        // one. With 5 stars only the first map is open.
        EXPECT_EQ(maps[m]->goUnlock->activeSelf(), m != 0) << m;
        EXPECT_EQ(maps[m]->pnlStar->activeSelf(), m == 0) << m;
    }
    // Three stars per level: a map of ten levels counts out of 30, the whole list of 30 levels out
    // of 90.
    EXPECT_EQ(maps[0]->txtCurrentStar->text, "5/30");
    EXPECT_EQ(selectMap->txtCurrentStar->text, "5/90");
}

TEST(SelectionSixMaps, EachCardWearsItsMapsPictureAndFillsItsStarBar) {
    SelectionScene six(60);
    six.Build(R"({"1":[3,3,3,3,3,3,3,3,3,3],"2":[3,3,3,3,3,3,3,3,3,3],"3":[2,1]})");
    const std::vector<UIMap*> maps = six.Maps();
    ASSERT_EQ(maps.size(), 6u);
    // There are three pictures, and they repeat from the fourth map on.
    const char* pictures[] = {"dawn", "noon", "dusk", "dawn", "noon", "dusk"};
    // 63 stars: maps 1 to 4 open (60 needed for the fourth), 5 and 6 locked at 80 and 100.
    const float fills[] = {1.0f, 1.0f, 3.0f / 30, 0.0f, 0.0f, 0.0f};
    for (size_t m = 0; m < 6; ++m) {
        EXPECT_EQ(maps[m]->picture->sprite, pictures[m]) << m;
        EXPECT_FLOAT_EQ(maps[m]->starFill->fillAmount(), fills[m]) << m;
        EXPECT_EQ(maps[m]->goUnlock->activeSelf(), m >= 4) << m;
    }
    EXPECT_EQ(maps[2]->txtCurrentStar->text, "3/30");
    EXPECT_EQ(maps[5]->txtStarUnlock->text, "100");
    EXPECT_TRUE(six.store->MapStars.Contains(4)) << "the fourth map opened with its first level";
    // Map 3 was saved as [2,1], so its first two entries are open and the third is locked. Its
    // numbering starts at 2 x 10 + 1 = 21.
    six.OpenMap(3);
    EXPECT_EQ(six.Entry(0)->txtLevel->text, "Level 21");
    EXPECT_TRUE(six.Entry(1)->btnSelectLevel->interactable);
    EXPECT_FALSE(six.Entry(2)->btnSelectLevel->interactable);
}

TEST_F(SelectionTest, AMapOpensAtExactlyTwentyStarsPerStepWithItsFirstLevel) {
    // The two saves differ by one star: six threes make 18, then 1 gives 19 and 2 gives 20, just
    // below and exactly at the second map's requirement.
    for (const auto& [stars, open] : std::vector<std::pair<std::string, bool>>{
             {"[3,3,3,3,3,3,1,0]", false}, {"[3,3,3,3,3,3,2,0]", true}}) {
        // Each case builds a scene of its own; the one inherited from the fixture stays unbuilt
        // here.
        SelectionScene fresh;
        fresh.Build(R"({"1":)" + stars + "}");
        const std::vector<UIMap*> maps = fresh.Maps();
        EXPECT_EQ(fresh.store->CurrentStar(), open ? 20 : 19);
        EXPECT_EQ(maps[1]->goUnlock->activeSelf(), !open);
        EXPECT_EQ(fresh.store->MapStars.Contains(2), open);
        EXPECT_FALSE(fresh.store->MapStars.Contains(3)) << "40 stars open the third map";
        fresh.OpenMap(2);
        if (open) {
            // An opened map gets one level with no stars yet, so its first entry can be played and
            // its second can't.
            EXPECT_EQ(fresh.store->GetLevelData(2), std::vector<int>{0});
            EXPECT_TRUE(fresh.Entry(0)->btnSelectLevel->interactable);
            EXPECT_FALSE(fresh.Entry(1)->btnSelectLevel->interactable);
        } else {
            EXPECT_TRUE(fresh.mapPanel->activeSelf()) << "a locked map keeps the list up";
            EXPECT_FALSE(fresh.levelList->gameObject().activeSelf());
        }
    }
}

TEST_F(SelectionTest, TheLevelListCountsStarsAndOpenLevelsAndLocksTheRest) {
    Build(R"({"1":[3,2,0]})");
    OpenMap(1);
    EXPECT_FALSE(mapPanel->activeSelf());
    EXPECT_TRUE(levelList->gameObject().activeSelf());
    EXPECT_EQ(levelList->txtTotalStar->text, "5/90");
    EXPECT_EQ(levelList->txtTotalStarInMap->text, "5/30");
    // Counts the stored values, not the levels with stars: the third level has 0 stars but is
    // open, hence 3 of 10.
    EXPECT_EQ(levelList->txtUnlock->text, "3/10");
    EXPECT_EQ(levelList->txtLevel->text, "Level 1-10");
    f.Run(40);  // the bars fill over half a second
    EXPECT_FLOAT_EQ(levelList->imgStarFill->fillAmount(), 5.0f / 30.0f);
    EXPECT_FLOAT_EQ(levelList->imgUnlockFill->fillAmount(), 0.3f);

    ASSERT_EQ(levelList->levels.size(), 10u);
    EXPECT_EQ(StarSprites(0), (std::vector<std::string>{"open", "open", "open"}));
    EXPECT_EQ(StarSprites(1), (std::vector<std::string>{"open", "open", "close"}));
    // An open level without stars has the same star sprites as a locked one; the button and
    // goUnlock tell them apart below.
    EXPECT_EQ(StarSprites(2), (std::vector<std::string>{"close", "close", "close"}));
    for (int k = 0; k < 10; ++k) {
        const bool open = k < 3;
        EXPECT_EQ(Entry(k)->btnSelectLevel->interactable, open) << k;
        EXPECT_EQ(Entry(k)->goUnlock->activeSelf(), !open) << k;
        if (!open) {
            EXPECT_EQ(StarSprites(k)[0], "close") << k;
        }
    }

    levelList->btnBack->Click();
    EXPECT_TRUE(mapPanel->activeSelf());
    EXPECT_FALSE(levelList->gameObject().activeSelf());
}

TEST_F(SelectionTest, TheSecondMapNumbersItsLevelsOnAndItsFourthEntryPlaysLevel14) {
    // Map 1 gives 30 stars, enough for the 20 that map 2 needs. Four stored values leave map 2
    // with four open levels.
    Build(R"({"1":[3,3,3,3,3,3,3,3,3,3],"2":[1,2,3,0]})");
    OpenMap(2);
    EXPECT_EQ(levelList->txtLevel->text, "Level 11-20");
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(Entry(k)->txtLevel->text, "Level " + std::to_string(11 + k));
    // Index 3 on the second map is level 10 + 3 + 1 = 14, and the button's name carries that
    // overall number.
    EXPECT_EQ(Entry(3)->btnSelectLevel->gameObject().name, "btnLevel14");
    Entry(3)->OpenLevel();
    EXPECT_EQ(store->CurrentLevel(), 14);
    // The pop-up is optional here: if the store has one, it must be up while the level loads.
    EXPECT_TRUE(store->loadingPop.get() == nullptr || store->loadingPop->activeSelf());
    f.Run(3);
    EXPECT_EQ(f.rt.scenes().activeScene(), "GamePlay");
}

TEST_F(SelectionTest, ReopeningAMapRebuildsTheListInPathOrderWithOneConnectorEach) {
    Build(R"({"1":[3,3,3,3,3,3,3,3,3,3],"2":[1]})");
    // Opening map 2 first fills the list with other entries, so the later count of 10 shows that
    // they were replaced and not added to, which would give 20.
    OpenMap(2);
    levelList->btnBack->Click();
    OpenMap(1);
    qb::Transform& parent = levelList->levelParent->transform();
    ASSERT_EQ(parent.childCount(), 10) << "the old entries are gone";
    // Two columns, rows read left to right: 1 2, 4 3, 5 6, 8 7, 9 10.
    std::vector<int> order;
    // Walks the hierarchy, whose order gives the layout on screen. The levels array used by Entry
    // stays in level order.
    for (qb::Transform* child : parent.children())
        if (auto* entry = child->gameObject().GetComponent<UILevel>())
            order.push_back(entry->levelthis);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3, 5, 6, 8, 7, 9, 10}));

    // The path snakes through the two columns, so the connector repeats every four levels: line1
    // from 1 to 2 across, line2 from 2 down to 3, line3 from 3 back to 4, line4 from 4 down to 5.
    // The tenth level has nothing to lead to.
    const char* expected[] = {"line1", "line2", "line3", "line4", "line1",
                              "line2", "line3", "line4", "line1", ""};
    for (int k = 0; k < 10; ++k) {
        // Joins the names of all active connectors, so an entry showing two would read
        // "line1line2" and fail.
        std::string shown;
        for (const auto* piece :
             {&Entry(k)->line1, &Entry(k)->line2, &Entry(k)->line3, &Entry(k)->line4})
            if ((*piece)->gameObject().activeSelf()) shown += (*piece)->gameObject().name;
        EXPECT_EQ(shown, expected[k]) << "k = " << k;
    }
    EXPECT_EQ(Entry(0)->line1->sprite, "on1");
}

TEST(UILevelTest, StarsBeyondTheImagesShowThemAllEarned) {
    MenuFixture f(10);
    f.CreateStore();
    qb::GameObject* go = MenuFixture::LevelEntry().Spawn();
    UILevel* level = go->GetComponent<UILevel>();
    level->UnlockStar(5);
    for (const auto& star : level->stars)
        EXPECT_EQ(star->sprite, "open");
    // Negative counts act like zero, and the stars lit by the previous call must go out again.
    level->UnlockStar(-1);
    for (const auto& star : level->stars)
        EXPECT_EQ(star->sprite, "close");
}

TEST(UISelectMapTest, OnlyWholeMapsOfTenLayoutsGetAnEntry) {
    // Incomplete tens are dropped: 29 layouts give 2 entries, 9 give none and 10 give 1.
    for (const auto& [layouts, entries] :
         std::vector<std::pair<int, size_t>>{{29, 2}, {9, 0}, {10, 1}}) {
        MenuFixture f(layouts);
        f.CreateStore();
        f.rt.BeginBuild();
        qb::GameObject* panel = f.rt.CreateObject("UISelectMap");
        auto* maps = panel->AddComponent<UISelectMap>();
        // Only the prefab is wired; mapParent and the other fields stay unset, and the entries are
        // still expected somewhere under the panel.
        maps->mapPrefab = MenuFixture::MapEntry();
        f.rt.EndBuild();
        EXPECT_EQ(panel->GetComponentsInChildren<UIMap>(true).size(), entries) << layouts;
    }
}

}  // namespace
