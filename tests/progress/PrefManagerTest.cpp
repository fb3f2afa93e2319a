/*
 * Checks the progress rules by running PrefManager on a memory key/value store and comparing both
 * its answers and the raw text it leaves there. Tests that need earlier progress seed the store
 * first, because creating the component already loads the data and, without the first-run marker,
 * fills in defaults. Calls on the component then change stars, skins, gold or switches. Stored
 * JSON is mostly compared as exact text, so the order of keys and fields counts too. Each fixture
 * has its own runtime and store, so no stored value passes from one to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/UISkin.h"
#include "progress/PrefFixture.h"

namespace {

// Keeps the order of the records, so a whole list can be compared at once.
std::vector<ESkinStatus> Statuses(const PrefManager& p) {
    std::vector<ESkinStatus> out;
    for (const auto& r : p.skinData)
        out.push_back(r->status);
    return out;
}

TEST(PrefManagerFirstRun, InitialisesEveryKeyWithAndWithoutTheFullMapSwitch) {
    {
        PrefFixture f;
        PrefManager* p = f.Create();
        EXPECT_EQ(PrefManager::pref, p);
        EXPECT_EQ(f.Stored("player_data"), "1.0.0");
        // The fixture fixes today at 7 March 2024; the date is stored without leading zeros.
        EXPECT_EQ(f.Stored("First_Open_Time"), "2024,3,7");
        EXPECT_EQ(f.Stored("LevelStar"), R"({"1":[0]})");
        // Gold of 0 alone would not show that the key was written, since an absent key can read as
        // 0 too.
        EXPECT_TRUE(f.memory->HasKey("Gold"));
        EXPECT_EQ(p->CurrentGold(), 0);
        // Status is stored as a number: 1 worn, 2 owned, 3 locked. The fixture's default skin is
        // 1, so Biscuit turns from Lock in the catalogue to 1, while Domino and Cocoa keep their
        // catalogue status. The picture path is not part of the record.
        EXPECT_EQ(f.Stored("SkinData"), R"([{"price":0,"status":1,"id":"1","name":"Biscuit"},)"
                                        R"({"price":60,"status":3,"id":"2","name":"Domino"},)"
                                        R"({"price":100,"status":2,"id":"3","name":"Cocoa"}])");
        EXPECT_FALSE(p->CanShoping) << "the cheapest locked skin costs 60";
        EXPECT_FALSE(p->rateApp);
    }
    {
        PrefFixture f;
        PrefManager* p = f.Create([](PrefManager& m) { m.hackFullMap = true; });
        const std::string ten = "[3,3,3,3,3,3,3,3,3,3]";
        // Twenty layouts at ten to a map fill two maps. With 3 stars for each level the total is
        // 20 * 3 = 60.
        EXPECT_EQ(f.Stored("LevelStar"), R"({"1":)" + ten + R"(,"2":)" + ten + "}");
        EXPECT_EQ(p->CurrentGold(), 99999);
        // The switch frees Domino, which the catalogue locks, but leaves the default skin as the
        // worn one.
        EXPECT_EQ(Statuses(*p),
                  (std::vector{ESkinStatus::Used, ESkinStatus::Unlock, ESkinStatus::Unlock}));
        EXPECT_EQ(p->CurrentStar(), 60);
    }
    {
        PrefFixture f;
        PrefManager* p = f.Create([](PrefManager& m) { m.skins[1].price = 0; });
        EXPECT_TRUE(p->CanShoping) << "a free locked skin can be bought with 0 gold";
    }
}

TEST(PrefManagerLoad, KeepsStoredProgressInStoredOrderAndAddsTheSkinsItLacks) {
    // At ten levels to a map, 120 layouts make twelve maps, so the stored key "10" names a map
    // that has layouts.
    PrefFixture f(120);
    // The keys are in neither numeric nor alphabetical order, so finding the same text after
    // loading shows that the stored order survives.
    f.Seed(R"({"2":[1],"10":[0],"1":[3,3]})", 75);
    f.memory->SetString("SkinData", R"([{"price":60,"status":1,"id":"2","name":"Domino"}])");
    f.memory->SetString("FirstRate", "done");
    PrefManager* p = f.Create();
    EXPECT_EQ(f.Stored("LevelStar"), R"({"2":[1],"10":[0],"1":[3,3]})");
    // The catalogue's other skins follow the stored record: the default one owned (its
    // catalogue status is Lock), Cocoa as the catalogue has it; Domino stays worn.
    EXPECT_EQ(f.Stored("SkinData"), R"([{"price":60,"status":1,"id":"2","name":"Domino"},)"
                                    R"({"price":0,"status":2,"id":"1","name":"Biscuit"},)"
                                    R"({"price":100,"status":2,"id":"3","name":"Cocoa"}])");
    EXPECT_EQ(p->CurrentGold(), 75);
    EXPECT_TRUE(p->rateApp);
    EXPECT_FALSE(p->CanShoping);  // no locked record at all
    ASSERT_TRUE(p->CurrentSkin());
    // The stored record has no picture field, so loading has to fill the icon in from the matching
    // catalogue skin.
    EXPECT_EQ(p->CurrentSkin()->icon, "dog/skin2/portrait.svg") << "picture from the catalogue";
    EXPECT_EQ(p->GetLevelData(1), (std::vector<int>{3, 3}));
    // A map without a table gives an empty list rather than an error.
    EXPECT_TRUE(p->GetLevelData(3).empty());
}

// One row of the star table: the LevelStar text before the load, one action on the loaded store,
// and the exact text expected afterwards.
struct StarCase {
    const char* name;
    const char* before;
    std::function<void(PrefManager&)> action;
    const char* after;
};

// Level n belongs to map (n - 1) / 10 + 1, entry (n - 1) % 10: level 10 is the last entry of map
// 1, level 15 is entry 4 of map 2. With the last argument true, SetStar only opens a level and
// leaves an existing entry alone; with false it overwrites, even with fewer stars, and fills
// skipped entries with 0. Winning the tenth level opens the next map from 20 stars on: 8 * 2 + 1 +
// 3 = 20 does, 7 * 2 + 1 + 1 + 3 = 19 does not.
TEST(PrefManagerStars, SetStarUnlockAndDeleteFollowTheTableRules) {
    const StarCase cases[] = {
        {"overwrite a lower star", R"({"1":[3,1,0]})",
         [](PrefManager& p) { p.SetStar(3, 2, false); }, R"({"1":[3,1,2]})"},
        {"set0 keeps earned stars", R"({"1":[3,1,2]})",
         [](PrefManager& p) { p.SetStar(3, 0, true); }, R"({"1":[3,1,2]})"},
        {"a worse result overwrites", R"({"1":[3,1,2]})",
         [](PrefManager& p) { p.SetStar(3, 1, false); }, R"({"1":[3,1,1]})"},
        {"set0 opens the next level", R"({"1":[3,1,2,3]})",
         [](PrefManager& p) { p.SetStar(5, 0, true); }, R"({"1":[3,1,2,3,0]})"},
        {"tenth level opens with no stars", R"({"1":[3,3,3,3,3,3,3,3,3]})",
         [](PrefManager& p) { p.SetStar(10, 0, true); }, R"({"1":[3,3,3,3,3,3,3,3,3,0]})"},
        // Won before it was opened (played from the command line): the stars are kept.
        {"tenth level won before it opened", R"({"1":[3,3,3,3,3,3,3,3,3]})",
         [](PrefManager& p) { p.SetStar(10, 3, false); }, R"({"1":[3,3,3,3,3,3,3,3,3,3],"2":[0]})"},
        {"a level past the open ones lands in its slot", R"({"1":[0]})",
         [](PrefManager& p) { p.SetStar(3, 3, false); }, R"({"1":[0,0,3]})"},
        {"set0 keeps the tenth level's 3", R"({"1":[0,0,0,0,0,0,0,0,0,3]})",
         [](PrefManager& p) { p.SetStar(10, 0, true); }, R"({"1":[0,0,0,0,0,0,0,0,0,3]})"},
        {"20 stars open map 2", R"({"1":[2,2,2,2,2,2,2,2,1,0]})",
         [](PrefManager& p) { p.SetStar(10, 3, false); }, R"({"1":[2,2,2,2,2,2,2,2,1,3],"2":[0]})"},
        {"19 stars do not", R"({"1":[2,2,2,2,2,2,2,1,1,0]})",
         [](PrefManager& p) { p.SetStar(10, 3, false); }, R"({"1":[2,2,2,2,2,2,2,1,1,3]})"},
        {"past the last layout: last open level", R"({"1":[3],"2":[1,0]})",
         [](PrefManager& p) { p.SetStar(25, 2, false); }, R"({"1":[3],"2":[1,2]})"},
        {"map not open: nothing", R"({"1":[3]})", [](PrefManager& p) { p.SetStar(15, 2, false); },
         R"({"1":[3]})"},
        {"no level 0 or below", R"({"1":[3]})",
         [](PrefManager& p) {
             // Levels count from 1, so neither call may touch the table; level 0 would otherwise
             // give a negative entry.
             p.SetStar(0, 2, false);
             p.SetStar(-3, 2, false);
         },
         R"({"1":[3]})"},
        {"unlock: already open", R"({"1":[3]})", [](PrefManager& p) { p.UnlockNewMap(0); },
         R"({"1":[3]})"},
        {"unlock: next map", R"({"1":[3]})", [](PrefManager& p) { p.UnlockNewMap(1); },
         R"({"1":[3],"2":[0]})"},
        {"unlock: every map open", R"({"1":[3],"2":[0]})",
         [](PrefManager& p) { p.UnlockNewMap(2); }, R"({"1":[3],"2":[0]})"},
        {"delete maps 4 and 3", R"({"1":[3],"2":[0],"3":[0],"4":[1]})",
         [](PrefManager& p) { p.DeleteStar(); }, R"({"1":[3],"2":[0]})"},
    };
    for (const StarCase& c : cases) {
        // Two maps of layouts, but the seeded tables may hold more (DeleteStar's case).
        PrefFixture f(std::string(c.name).starts_with("delete") ? 40 : 20);
        // Seeding must come before Create: it also sets the first-run marker, without which the
        // table would be replaced by the first-run one.
        f.Seed(c.before);
        PrefManager* p = f.Create();
        c.action(*p);
        // Reads the store and not the component, so the action must have saved its change by the
        // time it returns.
        EXPECT_EQ(f.Stored("LevelStar"), c.after) << c.name;
    }
}

TEST(PrefManagerStars, LogsTheSavedLevelAndClearDataIsNotSaved) {
    PrefFixture f;
    f.Seed(R"({"1":[3],"2":[1,0]})");
    PrefManager* p = f.Create();
    // Level 25 is beyond the 20 layouts, so the log names level 20, while the stars go to the last
    // open entry of map 2, turning [1,0] into [1,2].
    p->SetStar(25, 2, false);
    EXPECT_TRUE(f.rt.log().Contains("Save level 20 successfully"));
    p->SetStar(15, 2, false);  // entry 4 lies past the list's end: its own slot
    EXPECT_TRUE(f.rt.log().Contains("Save level 15 successfully"));
    // Clears the stars in memory only: the total drops to 0 while the stored text still holds both
    // saves above.
    p->ClearData();
    EXPECT_EQ(p->CurrentStar(), 0);
    EXPECT_EQ(f.Stored("LevelStar"), R"({"1":[3],"2":[1,2,0,0,2]})");
    // Removes the first-run marker, so the next load treats the store as new.
    p->DelData();
    EXPECT_FALSE(f.memory->HasKey("player_data"));
}

TEST(PrefManagerSkins, BuyingNeedsThePriceAndNeverChargesForAnOwnedSkin) {
    PrefFixture f;
    f.Seed(R"({"1":[0]})", 59);
    PrefManager* p = f.Create();
    // A copy of the catalogue entry, not the player's record. BuySkin has to update both, which is
    // why the copy and skinData[1] are checked separately below.
    SkinData domino = p->skins[1];

    EXPECT_FALSE(p->BuySkin(domino));
    EXPECT_EQ(p->CurrentGold(), 59);
    EXPECT_EQ(p->skinData[1]->status, ESkinStatus::Lock);
    EXPECT_TRUE(f.toasts->toasts().empty()) << "toasts go through the UI thread";
    // The refused purchase only queued its toast; running one frame lets the dispatcher deliver
    // it.
    f.rt.Frame(1.0f / 60);
    ASSERT_EQ(f.toasts->toasts().size(), 1u);
    EXPECT_EQ(f.toasts->toasts()[0].text, "You don't have enough coins to buy this skin!");
    EXPECT_EQ(f.toasts->toasts()[0].duration, 0);

    // Brings the gold from 59 to exactly 60: a price equal to the gold is enough and leaves 0.
    p->AddGold(1);
    EXPECT_TRUE(p->BuySkin(domino));
    EXPECT_EQ(p->CurrentGold(), 0);
    EXPECT_EQ(domino.status, ESkinStatus::Unlock);
    EXPECT_EQ(p->skinData[1]->status, ESkinStatus::Unlock);
    EXPECT_NE(f.Stored("SkinData").find(R"("price":60,"status":2,"id":"2")"), std::string::npos);

    // 500 covers every price in the catalogue, so the three refusals below can only come from the
    // skins being owned already.
    p->AddGold(500);
    SkinData biscuit = p->skins[0];  // worn
    SkinData cocoa = p->skins[2];    // owned
    EXPECT_FALSE(p->BuySkin(biscuit));
    EXPECT_FALSE(p->BuySkin(domino));
    EXPECT_FALSE(p->BuySkin(cocoa));
    EXPECT_EQ(p->CurrentGold(), 500);
}

TEST(PrefManagerSkins, SetUsedSkinMarksTheRecordAndRemembersTheEntry) {
    PrefFixture f;
    PrefManager* p = f.Create();
    auto* entry = f.rt.CreateObject("Entry")->AddComponent<UISkin>();
    // The entry shares the record with the store, so the new status shows through both pointers.
    entry->skinData = p->skinData[2];
    EXPECT_TRUE(p->SetUsedSkin(entry));
    EXPECT_EQ(p->skinData[2]->status, ESkinStatus::Used);
    EXPECT_EQ(p->selectedUseSkin.get(), entry);
    EXPECT_NE(f.Stored("SkinData").find(R"("status":1,"id":"3")"), std::string::npos);

    auto* stranger = f.rt.CreateObject("Stranger")->AddComponent<UISkin>();
    // No record has the id 99. The call must fail and leave the earlier selection in place.
    stranger->skinData = std::make_shared<SkinData>(SkinData{"", 5, ESkinStatus::Lock, "99", "?"});
    EXPECT_FALSE(p->SetUsedSkin(stranger));
    EXPECT_EQ(p->selectedUseSkin.get(), entry);
}

TEST(PrefManagerSwitches, ReadsGoToTheStoreAndAnUnsetSwitchWritesItsDefault) {
    PrefFixture f;
    PrefManager* p = f.Create();
    // Takes away any value left by creation, so the next read meets an unset switch.
    f.memory->DeleteKey("Sound");
    EXPECT_TRUE(p->Sound());
    // Switches are stored inverted: 0 means on and 1 means off. Reading the unset switch returned
    // true and also wrote the 0.
    EXPECT_EQ(f.memory->GetInt("Sound", -1), 0);
    p->SetSound(false);
    EXPECT_EQ(f.memory->GetInt("Sound", -1), 1);
    EXPECT_FALSE(p->Sound());
    f.memory->SetInt("Music", 1);  // changed behind the store's back: still seen
    EXPECT_FALSE(p->Music());
    f.memory->SetInt("Gold", 42);
    EXPECT_EQ(p->CurrentGold(), 42);
    EXPECT_TRUE(p->CanBuySkin(42));
    EXPECT_FALSE(p->CanBuySkin(43));
    // With no level selected yet, the current level is 1.
    EXPECT_EQ(p->CurrentLevel(), 1);
    p->SetSelectedLevel(7);
    EXPECT_EQ(f.memory->GetInt("SelectedLevel", 0), 7);
    EXPECT_TRUE(f.rt.log().Contains("selected level: 7"));
}

TEST(PrefManagerRate, OpensOnTheFifthTenthAndFifteenthWinOnly) {
    PrefFixture f;
    PrefManager* p = f.Create();
    f.rt.Frame(1.0f / 60);  // first frame sets the budget
    std::vector<int> opened;
    for (int win = 1; win <= 20; ++win) {
        const int before = p->rateTime;
        p->CheckRate();
        // CheckRate reports nothing here, so a change in rateTime is taken as the sign that the
        // prompt opened.
        if (p->rateTime != before) opened.push_back(win);
    }
    // Every fifth win opens it until the budget of three is used up, so win 20 does nothing.
    EXPECT_EQ(opened, (std::vector{5, 10, 15}));
    EXPECT_EQ(f.rt.clock().targetFrameRate, 60);

    PrefFixture rated;
    PrefManager* q = rated.Create();
    // A player who has rated is not asked again: after the fifth win, the first that could open
    // the prompt, the counter is 0 and the budget still 3.
    q->rateApp = true;
    for (int win = 1; win <= 5; ++win)
        q->CheckRate();
    EXPECT_EQ(q->levelRate, 0);
    EXPECT_EQ(q->rateTime, 3);
}

TEST(PrefManagerWin, FirstWinGoldIsOwedFromTheSaveAndPaidOnce) {
    PrefFixture f;
    f.Seed(R"({"1":[0]})", 40);
    PrefManager* p = f.Create();
    // The arguments are level, stars and the gold owed. The stars are saved at once, but the gold
    // is only noted under GoldOwed and stays at 40.
    p->SaveWin(1, 3, 20);
    EXPECT_EQ(f.Stored("LevelStar"), R"({"1":[3]})");
    EXPECT_EQ(f.memory->GetInt("Gold", -1), 40);
    EXPECT_EQ(f.memory->GetInt("GoldOwed", -1), 20);
    p->LoadData();  // the run ended before the win panel: the next start pays
    EXPECT_EQ(f.memory->GetInt("Gold", -1), 60);
    EXPECT_FALSE(f.memory->HasKey("GoldOwed"));
    // A second load finds no GoldOwed key, so the gold stays at 60 and PayOwedGold reports 0 paid.
    p->LoadData();
    EXPECT_EQ(p->PayOwedGold(), 0);
    EXPECT_EQ(f.memory->GetInt("Gold", -1), 60);
    p->SaveWin(1, 3, 0);  // won before: nothing owed
    EXPECT_FALSE(f.memory->HasKey("GoldOwed"));
}

TEST(PrefManagerLoad, DamagedGoldAndLevelAreMendedAndLogged) {
    const struct {
        const char* name;
        // Runs after the seed and before creation, so it replaces the sound value that the load
        // would have found.
        std::function<void(qb::MemoryStore&)> damage;
        int gold;
        int level;
        // A piece of the log line that must tell what was found or what was done with it.
        const char* logged;
    } cases[] = {
        {"gold as text of a number", [](qb::MemoryStore& m) { m.SetString("Gold", "150"); }, 150, 1,
         "Gold: stored as text '150'; read as 150"},
        {"gold as other text", [](qb::MemoryStore& m) { m.SetString("Gold", "lots"); }, 0, 1,
         "kept it as Gold_Damaged"},
        {"gold as text beyond 32 bits",
         [](qb::MemoryStore& m) { m.SetString("Gold", "99999999999"); }, INT32_MAX, 1,
         "read as 2147483647"},
        {"negative gold", [](qb::MemoryStore& m) { m.SetInt("Gold", -5); }, 0, 1,
         "Gold: stored -5"},
        {"level -5", [](qb::MemoryStore& m) { m.SetInt("SelectedLevel", -5); }, 0, 1,
         "SelectedLevel: stored -5, expected a level from 1"},
        {"level as text", [](qb::MemoryStore& m) { m.SetString("SelectedLevel", "x"); }, 0, 1,
         "SelectedLevel: stored 'x'"},
    };
    // Text that is a number is read as one and capped at INT32_MAX, other text counts as 0 gold,
    // and negative gold becomes 0. A level that is below 1 or not a number falls back to 1.
    for (const auto& c : cases) {
        PrefFixture f;
        f.Seed(R"({"1":[0]})");
        c.damage(*f.memory);
        PrefManager* p = f.Create();
        EXPECT_EQ(p->CurrentGold(), c.gold) << c.name;
        EXPECT_EQ(p->CurrentLevel(), c.level) << c.name;
        EXPECT_TRUE(f.rt.log().Contains(c.logged)) << c.name;
    }
    PrefFixture f;
    // Adding 20 to a value 5 below the limit would pass it by 15, which overflows a 32-bit int
    // unless the sum is capped.
    f.Seed(R"({"1":[0]})", INT32_MAX - 5);
    PrefManager* p = f.Create();
    p->AddGold(20);
    EXPECT_EQ(p->CurrentGold(), INT32_MAX) << "gold saturates rather than wrapping";
}

}  // namespace
