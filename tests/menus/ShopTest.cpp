/*
 * Exercises the skin shop from the saved data to the visible entries. Open seeds the memory,
 * creates the store, hangs a hidden shop panel on its root, adds a menu with a gold label and then
 * opens the shop. The tests click an entry's buttons and compare three things that must agree: the
 * look of the entries, the store's gold and current skin, and the stored JSON. A test that needs
 * skin records of its own has to store them before it calls Open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/MainMenu.h"
#include "menus/MenuFixture.h"
#include "menus/UICustomize.h"
#include "menus/UISkin.h"
#include "services/AppLovinInitializer.h"

namespace {

// The shop on the run's root, as the menu opens it; the fixture's catalogue: skin 1 (free,
// the default), skin 2 at 60 gold, skin 3 owned from the start.
class ShopTest : public ::testing::Test {
  protected:
    // The designer callback gets the PrefManager while the store is being created, which lets a
    // test extend the catalogue before the shop builds its entries.
    void Open(int gold, const std::function<void(PrefManager&)>& designer = {}) {
        // Saved values must be in memory before f.Create, so that the store starts from them.
        f.memory->SetString("player_data", "1.0.0");
        f.memory->SetString("LevelStar", R"({"1":[0]})");
        f.memory->SetInt("Gold", gold);
        store = f.Create(designer);
        qb::GameObject& root = store->gameObject();
        f.rt.DontDestroyOnLoad(&root);
        root.AddComponent<AudioManager>();
        root.AddComponent<AppLovinInitializer>()->noAds = true;
        f.rt.BeginBuild();
        // The panel is a child of the store's root, so it stays alive along with that root when
        // scenes change.
        qb::GameObject* panel = f.rt.CreateObject("Shop", &root.transform());
        shop = panel->AddComponent<UICustomize>();
        shop->skinPrefab = MenuFixture::SkinEntry();
        shop->skinParent = MenuFixture::Child(*panel, "Skins");
        shop->btnBack = MenuFixture::ChildWith<qb::Button>(*panel, "btnBack");
        shop->adsGold = MenuFixture::ChildWith<qb::Button>(*panel, "adsGold");
        shop->txtCoin = MenuFixture::ChildWith<qb::Text>(*panel, "txtCoin");
        // Starts hidden; OpenShop below is what shows it, as in the menu.
        panel->SetActive(false);
        store->shopPop = panel;
        f.rt.EndBuild();
        f.Run(2);
        // The menu scene's gold label, refreshed by the shop.
        f.rt.BeginBuild();
        menu = f.rt.CreateObject("Menu")->AddComponent<MainMenu>();
        menu->golds.emplace_back(MenuFixture::ChildWith<qb::Text>(menu->gameObject(), "gold"));
        f.rt.EndBuild();
        store->OpenShop();
        f.Run(1);
    }
    // Index from 0, while skin ids and button names count from 1: Entry(1) is skin "2" with
    // btnSkinPrice2.
    UISkin* Entry(size_t i) const { return shop->skins.at(i).get(); }
    std::string Status(size_t i) const { return Entry(i)->txtUseStatus->text; }

    MenuFixture f{10};
    PrefManager* store = nullptr;
    UICustomize* shop = nullptr;
    MainMenu* menu = nullptr;
};

TEST_F(ShopTest, EntriesFollowTheStatusTable) {
    Open(35);
    ASSERT_EQ(shop->skins.size(), 3u);
    EXPECT_EQ(shop->txtCoin->text, "x35");
    EXPECT_EQ(menu->golds[0]->text, "x35") << "opening reloads the scene's gold too";
    EXPECT_EQ(store->selectedUseSkin.get(), Entry(0));
    struct Row {
        bool status, price;
        std::string statusSprite, frame, text;
    };
    // In catalogue order: the skin in use, the one for sale, and one owned but not in use. Each
    // row shows exactly one of the two buttons, status for owned skins and price for the one on
    // sale.
    const Row rows[] = {{true, false, "blue", "frame_used", "Used"},
                        {false, true, "", "frame_use", ""},
                        {true, false, "green", "frame_use", "Unlocked"}};
    for (size_t i = 0; i < 3; ++i) {
        UISkin* e = Entry(i);
        EXPECT_EQ(e->btnSkinStatus->gameObject().activeSelf(), rows[i].status) << i;
        EXPECT_EQ(e->btnSkinPrice->gameObject().activeSelf(), rows[i].price) << i;
        EXPECT_EQ(e->btnSkinStatus->gameObject().GetComponent<qb::Image>()->sprite,
                  rows[i].statusSprite)
            << i;
        EXPECT_EQ(e->Frame->sprite, rows[i].frame) << i;
        EXPECT_EQ(e->txtUseStatus->text, rows[i].text) << i;
        EXPECT_EQ(e->imgSkin->sprite, PrefFixture::Catalogue()[i].icon);
        EXPECT_EQ(e->txtName->text, PrefFixture::Catalogue()[i].name);
    }
    EXPECT_EQ(Entry(1)->txtPrice->text, "60");
    EXPECT_EQ(Entry(1)->btnSkinPrice->gameObject().name, "btnSkinPrice2");
    EXPECT_EQ(Entry(2)->btnSkinStatus->gameObject().name, "btnSkinStatus3");
}

TEST_F(ShopTest, BuyingWithEnoughGoldPaysAndPutsTheSkinInUse) {
    Open(70);
    Entry(1)->btnSkinPrice->Click();
    // 70 gold minus the price of 60.
    EXPECT_EQ(store->CurrentGold(), 10);
    EXPECT_EQ(shop->txtCoin->text, "x10");
    EXPECT_EQ(Status(1), "Used");
    EXPECT_FALSE(Entry(1)->btnSkinPrice->gameObject().activeSelf());
    EXPECT_EQ(Status(0), "Unlocked");
    EXPECT_EQ(Entry(0)->btnSkinStatus->gameObject().GetComponent<qb::Image>()->sprite, "green");
    EXPECT_EQ(store->CurrentSkin()->id, "2");
    // The whole text is compared, so field order matters too. Status 1 marks the skin in use and 2
    // an owned one: the purchase moves skin 2 to 1 and puts skin 1, used until now, back to 2.
    EXPECT_EQ(f.Stored("SkinData"), R"([{"price":0,"status":2,"id":"1","name":"Biscuit"},)"
                                    R"({"price":60,"status":1,"id":"2","name":"Domino"},)"
                                    R"({"price":100,"status":2,"id":"3","name":"Cocoa"}])");
    EXPECT_EQ(f.SoundsNamed("Buy"), 1u);

    // Putting an owned skin back in use: exactly one entry stays in use.
    Entry(2)->btnSkinStatus->Click();
    EXPECT_EQ(Status(2), "Used");
    EXPECT_EQ(Status(1), "Unlocked");
    EXPECT_EQ(store->CurrentSkin()->id, "3");
    EXPECT_EQ(f.SoundsNamed("Button_Click_Tavik"), 1u);
}

TEST_F(ShopTest, TooLittleGoldShowsTheToastAndChangesNothing) {
    // One gold short of the 60 that skin 2 costs.
    Open(59);
    const std::string before = f.Stored("SkinData");
    Entry(1)->btnSkinPrice->Click();
    f.Run(1);
    ASSERT_EQ(f.toasts->toasts().size(), 1u);
    EXPECT_EQ(f.toasts->toasts()[0].text, "You don't have enough coins to buy this skin!");
    EXPECT_EQ(store->CurrentGold(), 59);
    EXPECT_EQ(f.Stored("SkinData"), before);
    EXPECT_EQ(Status(0), "Used");
    // The sound belongs to the click, not to a completed purchase, so it plays here too.
    EXPECT_EQ(f.SoundsNamed("Buy"), 1u);
}

TEST_F(ShopTest, TheHiddenPriceButtonOfAnOwnedSkinOnlyPlaysBuy) {
    // 500 gold would cover the price of 100, so an unchanged balance shows that an owned skin
    // isn't charged for again.
    Open(500);
    const std::string before = f.Stored("SkinData");
    // Click is called on the component itself, so it reaches the handler although the button's
    // object is inactive.
    Entry(2)->btnSkinPrice->Click();
    EXPECT_EQ(store->CurrentGold(), 500);
    EXPECT_EQ(f.Stored("SkinData"), before);
    EXPECT_EQ(Status(2), "Unlocked");
    EXPECT_EQ(f.SoundsNamed("Buy"), 1u);
}

TEST_F(ShopTest, FreeGoldAddsFifteenAndRefreshesEveryGoldLabel) {
    Open(0);
    EXPECT_EQ(menu->golds[0]->text, "x0");
    shop->adsGold->Click();  // no ads in this build: the reward comes at once
    EXPECT_EQ(store->CurrentGold(), 15);
    EXPECT_EQ(shop->txtCoin->text, "x15");
    EXPECT_EQ(menu->golds[0]->text, "x15");

    shop->btnBack->Click();
    EXPECT_FALSE(shop->gameObject().activeSelf());
    // A second opening must reuse the entries; building them again would leave six.
    store->OpenShop();
    f.Run(1);
    EXPECT_EQ(shop->skins.size(), 3u) << "entries are built once";
}

TEST_F(ShopTest, ASkinAddedSinceTheRecordsWereSavedIsForSaleToo) {
    // The records were saved by an earlier version that had three skins; an update adds
    // a fourth to the catalogue.
    const std::string saved = R"([{"price":0,"status":1,"id":"1","name":"Biscuit"},)"
                              R"({"price":60,"status":3,"id":"2","name":"Domino"},)"
                              R"({"price":100,"status":2,"id":"3","name":"Cocoa"}])";
    // Stored before Open, which writes the version, stars and gold but leaves SkinData alone.
    f.memory->SetString("SkinData", saved);
    Open(500, [](PrefManager& p) {
        p.skins.push_back({"dog/skin4/portrait.svg", 150, ESkinStatus::Lock, "4", "Frost"});
    });
    ASSERT_EQ(shop->skins.size(), 4u);
    EXPECT_EQ(store->CurrentSkin()->id, "1") << "the worn skin stays worn";
    // Cuts the closing bracket off the saved text and appends the fourth record: the three old
    // ones must stay exactly as they were, and the new skin comes in locked, which is stored as
    // status 3.
    EXPECT_EQ(f.Stored("SkinData"), saved.substr(0, saved.size() - 1) +
                                        R"(,{"price":150,"status":3,"id":"4","name":"Frost"}])");
    UISkin* added = Entry(3);
    // The entry must be tied to a skin record, or its price button would have nothing to buy.
    ASSERT_TRUE(added->skinData);
    EXPECT_EQ(added->txtName->text, "Frost");
    EXPECT_TRUE(added->btnSkinPrice->gameObject().activeSelf());
    added->btnSkinPrice->Click();
    // 500 minus the new skin's price of 150.
    EXPECT_EQ(store->CurrentGold(), 350);
    EXPECT_EQ(store->CurrentSkin()->id, "4");
}

}  // namespace
