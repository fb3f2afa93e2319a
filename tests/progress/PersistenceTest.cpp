#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestTempFolder.h"
#include "platform/storage/SqliteStore.h"

namespace {

using qb::test::TempFolder;

// Runs the game headless on the data folder (`prefix` goes before the program, to run it
// as another user) and returns the whole report.
nlohmann::json RunReport(const TempFolder& tmp, const std::string& flags,
                         const std::string& prefix = "") {
    const std::string report = (tmp.Path() / "report.json").string();
    std::filesystem::remove(report);
    const std::string command =
        prefix + std::string(QB_BINARY) + " --headless --frames 10 --data-dir " +
        (tmp.Path() / "data").string() + " --report " + report + " " + flags + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// The report's "store".
nlohmann::json RunGame(const TempFolder& tmp, const std::string& flags) {
    return RunReport(tmp, flags)["store"];
}

std::vector<std::string> Errors(const nlohmann::json& report) {
    std::vector<std::string> out;
    for (const auto& line : report["log"])
        if (line["level"] == "error") out.push_back(line["text"]);
    return out;
}

std::vector<std::string> Toasts(const nlohmann::json& report) {
    std::vector<std::string> out;
    for (const auto& t : report["toasts"])
        out.push_back(t["text"]);
    return out;
}

void SeedPlayer(const std::filesystem::path& folder) {
    auto opened = qb::SqliteStore::Open(folder);
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->SetString("player_data", "1.0.0");
    opened.store->SetString("LevelStar", R"({"1":[3,2,0]})");
    opened.store->SetInt("Gold", 140);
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

// A sound store the game may not write (a read-only file, or a read-only folder) shows
// the player's progress and says once that it cannot be saved; it is never taken for
// damage and moved aside. Root may write anything, so as root the game runs as nobody.
TEST(ProgressPersistence, AStoreThatCannotBeWrittenIsShownAndThePlayerIsToldOnce) {
    const bool root = geteuid() == 0;
    const std::string asOther = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    for (const bool folderReadOnly : {true, false}) {
        TempFolder tmp;
        const auto data = tmp.Path() / "data";
        SeedPlayer(data);
        namespace fs = std::filesystem;
        fs::permissions(tmp.Path(), fs::perms::all);  // the report is written beside
        const auto file = data / "progress.db";
        if (root) {
            if (!folderReadOnly) {
                ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0);
            }
        } else {
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
            if (folderReadOnly)
                fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
        }
        const nlohmann::json report = RunReport(tmp, "", asOther);
        if (!root && folderReadOnly) fs::permissions(data, fs::perms::owner_all);
        const std::string what = folderReadOnly ? "read-only folder" : "read-only file";
        EXPECT_EQ(report["store"]["LevelStar"], R"({"1":[3,2,0]})") << what;
        EXPECT_EQ(report["store"]["Gold"], 140) << what;
        EXPECT_EQ(Toasts(report), (std::vector<std::string>{"Your progress can't be saved on this "
                                                            "device: it will be lost when the "
                                                            "game closes."}))
            << what;
        int toldReadOnly = 0;
        for (const std::string& e : Errors(report))
            toldReadOnly += e.find("opened read-only, progress is not saved") != std::string::npos;
        EXPECT_EQ(toldReadOnly, 1) << what;
        EXPECT_FALSE(fs::exists(data / "progress.db.corrupt-1")) << what;
    }
}

// A store that really is damaged is moved aside: the player is told, and the log names
// the kept copy.
TEST(ProgressPersistence, ADamagedStoreIsMovedAsideAndThePlayerIsTold) {
    TempFolder tmp;
    std::filesystem::create_directories(tmp.Path() / "data");
    std::ofstream(tmp.Path() / "data" / "progress.db") << "not a database at all, long enough";
    const nlohmann::json report = RunReport(tmp, "");
    const auto kept = (tmp.Path() / "data" / "progress.db.corrupt-1").string();
    EXPECT_TRUE(std::filesystem::exists(kept));
    const auto errors = Errors(report);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("moved it to " + kept), std::string::npos) << errors[0];
    EXPECT_EQ(Toasts(report), (std::vector<std::string>{
                                  "Your saved progress was damaged and could not be read. A copy "
                                  "was kept; the game starts afresh."}));
}

std::string Solution(int level) {
    return std::string(QB_SOURCE_DIR) + "/assets/levels/solutions/level" + std::to_string(level) +
           ".json";
}

// Quitting during the win badge (the run ends 1.5 s before the win panel pays) keeps the
// first-win gold: the next start pays it, once. A level played from the command line
// keeps its stars in its own slot.
TEST(ProgressPersistence, QuittingDuringTheWinBadgeKeepsTheGoldAndStarsLandInTheirSlot) {
    TempFolder tmp;
    const std::string win1 = "--level 1 --input " + Solution(1);
    const nlohmann::json quit = RunGame(tmp, win1 + " --frames 520");  // inside the badge
    EXPECT_EQ(quit["LevelStar"], R"({"1":[3]})");
    EXPECT_EQ(quit["Gold"], 0);
    EXPECT_EQ(quit["GoldOwed"], 20);

    const nlohmann::json next = RunReport(tmp, "");
    EXPECT_EQ(next["store"]["Gold"], 20);
    EXPECT_FALSE(next["store"].contains("GoldOwed"));

    const nlohmann::json again = RunGame(tmp, win1 + " --frames 900");
    EXPECT_EQ(again["Gold"], 20) << "a level won before pays nothing";

    const nlohmann::json third = RunGame(tmp, "--level 3 --input " + Solution(3) + " --frames 900");
    EXPECT_EQ(third["LevelStar"], R"({"1":[3,0,3,0]})");
    EXPECT_EQ(third["Gold"], 40);
}

}  // namespace
