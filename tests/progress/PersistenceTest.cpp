#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TestTempFolder.h"
#include "platform/storage/SqliteStore.h"

namespace {

using qb::test::TempFolder;

// Runs the game headless on the data folder and returns the report's "store".
nlohmann::json RunGame(const TempFolder& tmp, const std::string& flags) {
    const std::string report = (tmp.Path() / "report.json").string();
    const std::string command = std::string(QB_BINARY) + " --headless --frames 10 --data-dir " +
                                (tmp.Path() / "data").string() + " --report " + report + " " +
                                flags + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false)["store"];
}

TEST(ProgressPersistence, SurvivesARestartOfTheProgramAndResetStartsAfresh) {
    TempFolder tmp;
    {
        // A player who finished two levels and has gold.
        auto opened = qb::SqliteStore::Open(tmp.Path() / "data");
        ASSERT_TRUE(opened.store) << opened.error;
        opened.store->SetString("player_data", "1.0.0");
        opened.store->SetString("First_Open_Time", "2023,5,1");
        opened.store->SetString("LevelStar", R"({"1":[3,2,0]})");
        opened.store->SetInt("Gold", 140);
        opened.store->SetInt("Music", 1);
    }
    const nlohmann::json first = RunGame(tmp, "--level 3");
    EXPECT_EQ(first["LevelStar"], R"({"1":[3,2,0]})");
    EXPECT_EQ(first["Gold"], 140);
    EXPECT_EQ(first["SelectedLevel"], 3);
    EXPECT_EQ(first["Music"], 1);

    const nlohmann::json second = RunGame(tmp, "");
    EXPECT_EQ(second["SelectedLevel"], 3) << "the first run's choice is on disk";
    EXPECT_EQ(second["First_Open_Time"], "2023,5,1");
    EXPECT_EQ(second["SkinData"], first["SkinData"]);

    const nlohmann::json reset = RunGame(tmp, "--reset-progress");
    EXPECT_EQ(reset["LevelStar"], R"({"1":[0]})");
    EXPECT_EQ(reset["Gold"], 0);
    EXPECT_FALSE(reset.contains("SelectedLevel"));
}

}  // namespace
