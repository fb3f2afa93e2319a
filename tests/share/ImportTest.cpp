// Imported levels: a code's level is checked by the level loader before anything is
// written, is kept as a level file in the data folder across restarts, and plays in the
// level scene without touching the maps' progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestTempFolder.h"
#include "level/CustomLevel.h"
#include "level/LevelFixture.h"
#include "share/ImportedLevels.h"
#include "share/ShareCode.h"

namespace {

class ImportTest : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Set before Start, so the run keeps its imported levels in this test's temporary folder.
        launch.dataDir = data_.Path().string();
        Start(1);
    }
    ImportedLevels& Imports() { return *ImportedLevels::Of(rt); }
    std::filesystem::path Folder() const { return data_.Path() / "levels"; }
    // A missing folder counts as empty; without the check directory_iterator would throw. A test
    // can so expect 0 files whether or not the folder was ever created.
    size_t FilesInFolder() const {
        if (!std::filesystem::exists(Folder())) return 0;
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Folder()),
                                                 std::filesystem::directory_iterator()));
    }

    qb::test::TempFolder data_;
};

}  // namespace

TEST_F(ImportTest, AnImportedLevelIsALevelFileThatOutlivesTheRun) {
    qb::Json level = BaseLevel();
    // The part before the colon becomes the level's title, "cage", in the message and in the list.
    level["description"] = "cage: bees never reach";
    const auto outcome = Imports().Import(ShareCode::Encode(level));
    ASSERT_TRUE(outcome.imported) << outcome.message;
    EXPECT_EQ(outcome.message, "Imported \"cage\".");

    const std::filesystem::path file = Folder() / ("shared-" + outcome.id + ".json");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(qb::LoadJsonFile(file), level);
    EXPECT_EQ(LevelLayouts::Check(qb::LoadJsonFile(file), file.string(), &templates), "");

    // The same code again keeps one copy.
    EXPECT_EQ(Imports().Import(ShareCode::Encode(level)).message, "You have this level already.");
    EXPECT_EQ(FilesInFolder(), 1u);

    // A new run finds it, playable.
    const ImportedLevels again(Folder(), &templates);
    // `again` was built from the folder alone, with nothing handed over from the first object, so
    // what it lists must come from the file.
    ASSERT_EQ(again.levels().size(), 1u);
    EXPECT_EQ(again.levels()[0].id, outcome.id);
    EXPECT_EQ(again.levels()[0].title, "cage");
    EXPECT_EQ(again.levels()[0].error, "");
}

TEST_F(ImportTest, ACodeWhoseLevelFailsTheLoaderChangesNothing) {
    // Each level differs from BaseLevel in one place. The indices rely on its layout: component 1
    // is the one that holds the dogs, and child 2 has a component of its own whose type can be
    // changed.
    qb::Json unknownTemplate = BaseLevel();
    unknownTemplate["layout"]["children"][0]["template"] = "Catapult";
    qb::Json noDog = BaseLevel();
    noDog["layout"]["components"][1]["dogs"] = qb::Json::array();
    qb::Json unknownPiece = BaseLevel();
    unknownPiece["layout"]["children"][2]["components"][0]["type"] = "Trampoline";
    qb::Json unknownField = BaseLevel();
    unknownField["author"] = "someone";
    struct Case {
        const char* what;
        qb::Json level;
        const char* says;
    };
    const Case cases[] = {
        {"unknown template", unknownTemplate, "share code: /layout/children/0"},
        {"no dog spot", noDog, "/layout/components/1/dogs: expected at least one dog spot"},
        {"unknown piece", unknownPiece, "/layout/children/2/components/0"},
        {"unknown field", unknownField, "unknown field 'author'"},
    };
    for (const Case& c : cases) {
        const auto outcome = Imports().Import(ShareCode::Encode(c.level));
        EXPECT_FALSE(outcome.imported) << c.what;
        EXPECT_EQ(outcome.message.rfind("This level cannot be played: ", 0), 0u) << c.what;
        EXPECT_NE(outcome.message.find(c.says), std::string::npos)
            << c.what << ": " << outcome.message;
    }
    // This one has the right prefix but no valid content, so it fails in decoding, before there is
    // a level to check.
    EXPECT_FALSE(Imports().Import("QB1garbage").imported);
    // After five refused codes both the list in memory and the folder must still be empty.
    EXPECT_TRUE(Imports().levels().empty());
    EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(ImportTest, AStoredFileThatNoLongerLoadsIsListedWithTheLoadersMessage) {
    std::filesystem::create_directories(Folder());
    // Valid JSON, but with no MapController among its components. It is written straight to the
    // folder because Import would refuse it.
    std::ofstream(Folder() / "shared-0badf11e.json") << R"({"layout": {"components": []}})";
    const ImportedLevels again(Folder(), &templates);
    ASSERT_EQ(again.levels().size(), 1u);
    EXPECT_NE(again.levels()[0].error.find("expected a MapController component"), std::string::npos)
        << again.levels()[0].error;
}

TEST_F(ImportTest, AWonImportedLevelLeavesTheMapsAsTheyWere) {
    qb::Json level = BaseLevel();
    level["layout"]["components"][1]["_timePlay"] = 3;
    const auto outcome = Imports().Import(ShareCode::Encode(level));
    ASSERT_TRUE(outcome.imported) << outcome.message;
    // Read after the import and before play, so the comparison at the end shows what playing
    // changed. With the defaults, a key that is absent both times compares equal.
    const std::string stars = Store().GetString("LevelStar", "");
    const int gold = Store().GetInt("Gold", -1);

    // Stays at -1 until onWin runs. The callback holds a reference to this local, so it must not
    // be called after the test body ends.
    float wonWith = -1.0f;
    CustomLevel::Play play;
    play.layout = Imports().TemplateOf(*Imports().Find(outcome.id));
    play.title = "cage";
    play.eventName = "SHARED_LEVEL";
    play.onWin = [&](float length) { wonWith = length; };
    // Comes before LoadScene, so that the level scene starts with this play instead of a map's
    // level. `play` is moved from here and must be complete by now.
    CustomLevel::Of(rt).Set(std::move(play));
    rt.scenes().LoadScene(rt, "GamePlay");
    ASSERT_TRUE(RunUntil([this] { return Ready(); }));
    EXPECT_EQ(GameController::gcon->_setTime, 4.0f);  // a level of no map: 3 s + 1

    Win(4.0f);
    EXPECT_GE(wonWith, 0.0f);
    // Leaves time for a late write of stars or gold to show up before the comparison.
    RunSeconds(2.0);
    EXPECT_EQ(Store().GetString("LevelStar", ""), stars);
    EXPECT_EQ(Store().GetInt("Gold", -1), gold);
    const std::vector<std::string> events = Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "WIN_SHARED_LEVEL"), events.end());
}
