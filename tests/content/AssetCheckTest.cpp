#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "content/AssetCheck.h"
#include "platform/anim/RigData.h"

namespace {

namespace fs = std::filesystem;

class AssetCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("qb-assetcheck-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "sprites/dog");
        fs::create_directories(root / "rigs");
        Write(
            "sprites/dog/head.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)");
        Write(
            "rigs/dog.json",
            R"({"parts": [{"name": "head", "sprite": "dog/head.svg", "width": 1, "height": 1}]})");
        qb::RigData::ClearCache();
    }
    void TearDown() override {
        fs::remove_all(root);
        qb::RigData::ClearCache();
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

TEST_F(AssetCheckTest, AGoodSetPasses) {
    EXPECT_TRUE(content::CheckAssets(root).empty());
}

TEST_F(AssetCheckTest, EachBrokenFileIsNamed) {
    const struct {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"sprites/dog/ear.svg", "<svg width=\"4\" height=\"4\"><g></svg>",
         "assets/sprites/dog/ear.svg: line 1"},
        {"rigs/bee.json",
         R"({"parts": [{"name": "wing", "sprite": "bee/wing.svg", "width": 1, "height": 1}]})",
         "assets/rigs/bee.json: expected existing sprites, no file assets/sprites/bee/wing.svg"},
        {"rigs/cat.json", R"({"parts": [{"name": 3}]})", "cat.json: /parts/0/name"},
    };
    for (const auto& c : cases) {
        SetUp();
        Write(c.file, c.text);
        const auto errors = content::CheckAssets(root);
        ASSERT_EQ(errors.size(), 1u) << c.file;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

// The note of a passing check lets the next start skip it until a checked file (or the
// program) changes; without a note file every start checks.
TEST_F(AssetCheckTest, ANotedPassSkipsTheCheckUntilACheckedFileChanges) {
    const fs::path note = root / "data" / "checked.txt";
    EXPECT_TRUE(content::CheckedAssets(root, {}).NeedsCheck());
    EXPECT_TRUE(content::CheckedAssets(root, note).NeedsCheck());
    content::CheckedAssets(root, note).Passed();
    EXPECT_FALSE(content::CheckedAssets(root, note).NeedsCheck());
    EXPECT_TRUE(content::CheckedAssets(root, {}).NeedsCheck());

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a sprite changed", [&] { Write("sprites/dog/head.svg", "<svg width=\"2\"/>"); }},
        {"a screen added",
         [&] {
             fs::create_directories(root / "ui");
             Write("ui/Menu.json", "{}");
         }},
        {"a template removed",
         [&] {
             fs::create_directories(root / "templates");
             Write("templates/Bee.json", "{}");
             content::CheckedAssets(root, note).Passed();
             fs::remove(root / "templates/Bee.json");
         }},
    };
    for (const auto& c : changes) {
        content::CheckedAssets(root, note).Passed();
        ASSERT_FALSE(content::CheckedAssets(root, note).NeedsCheck()) << c.what;
        c.change();
        EXPECT_TRUE(content::CheckedAssets(root, note).NeedsCheck()) << c.what;
    }

    // A damaged note is only a stale one: the files are checked and the note written anew.
    std::ofstream(note, std::ios::binary) << std::string("\0\xff garbage\n", 11);
    EXPECT_TRUE(content::CheckedAssets(root, note).NeedsCheck());
    content::CheckedAssets(root, note).Passed();
    EXPECT_FALSE(content::CheckedAssets(root, note).NeedsCheck());
}

// A run with a data folder keeps the note there; one without keeps it in the cache folder,
// one note per assets folder however it is spelled; with neither folder there is none.
TEST_F(AssetCheckTest, TheNoteLivesInTheDataFolderElseInTheCacheFolderPerAssetsFolder) {
    const fs::path cache = root / "cache";
    EXPECT_EQ(content::CheckedAssetsNote(root / "data", cache, root),
              root / "data" / "checked-assets.txt");
    EXPECT_TRUE(content::CheckedAssetsNote({}, {}, root).empty());

    const fs::path mine = content::CheckedAssetsNote({}, cache, root);
    EXPECT_EQ(mine.parent_path(), cache);
    EXPECT_EQ(content::CheckedAssetsNote({}, cache, root / "sprites" / ".."), mine);
    EXPECT_NE(content::CheckedAssetsNote({}, cache, root / "sprites"), mine);

    // Written where it is named, though the cache folder did not exist yet.
    content::CheckedAssets(root, mine).Passed();
    EXPECT_FALSE(content::CheckedAssets(root, mine).NeedsCheck());
}

}  // namespace
