// Recorded attempts played again by the real program: every level's reference solution,
// recorded under a seed other than the default, replays to the very same result (outcome,
// stars, line length and dog positions compared as exact floats), and a damaged attempt
// file stops the run with a message naming the file and the bad value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TestTempFolder.h"
#include "platform/storage/TextTable.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<int> LevelsWithSolutions() {
    std::vector<int> levels;
    const fs::path dir = fs::path(QB_SOURCE_DIR) / "assets/levels";
    for (int n = 1; fs::exists(dir / ("level" + std::to_string(n) + ".json")); ++n) {
        if (fs::exists(dir / "solutions" / ("level" + std::to_string(n) + ".json")))
            levels.push_back(n);
    }
    return levels;
}

// Runs the game headless with `args`; returns the exit code, the report in `report`.
int RunGame(const std::string& args, const fs::path& reportFile, json& report,
            const fs::path& errors = "/dev/null") {
    const std::string cmd = std::string(QB_BINARY) + " --headless " + args + " --report " +
                            reportFile.string() + " >/dev/null 2>" + errors.string();
    const int code = std::system(cmd.c_str());
    if (code == 0) report = json::parse(std::ifstream(reportFile));
    return WEXITSTATUS(code);
}

class ReplayOfSolution : public ::testing::TestWithParam<int> {};

TEST_P(ReplayOfSolution, ReproducesTheRecordedAttemptExactly) {
    const int level = GetParam();
    qb::test::TempFolder dir;
    const std::string solution = std::string(QB_SOURCE_DIR) + "/assets/levels/solutions/level" +
                                 std::to_string(level) + ".json";
    json played, replayed;
    ASSERT_EQ(
        RunGame("--level " + std::to_string(level) + " --seed 3 --frames 960 --input " + solution,
                dir.Path() / "played.json", played),
        0);
    ASSERT_TRUE(played["attempt"].is_object());
    const fs::path attempt = dir.Path() / "attempt.json";
    std::ofstream(attempt) << played["attempt"].dump();

    // No --level, --seed or --frames: the attempt file brings them.
    ASSERT_EQ(RunGame("--replay " + attempt.string(), dir.Path() / "replayed.json", replayed), 0);
    EXPECT_EQ(played["attempt"]["result"]["outcome"], "win");
    EXPECT_EQ(replayed["level"], level);
    EXPECT_EQ(replayed["attempt"]["seed"], 3);
    for (const char* field : {"outcome", "stars", "lineLength", "line"})
        EXPECT_EQ(replayed[field], played[field]) << field;
    // Full-precision floats, so equal JSON means equal bits.
    EXPECT_EQ(replayed["attempt"]["result"], played["attempt"]["result"]);
    EXPECT_EQ(replayed["attempt"]["pointer"], played["attempt"]["pointer"]);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ReplayOfSolution, ::testing::ValuesIn(LevelsWithSolutions()),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// An attempt recorded on the reference screen and played on a tablet: the level is handed
// the recorded points themselves, so the replay ends exactly as the original did.
TEST(ReplayFile, AnAttemptReplaysExactlyOnAnotherScreenShape) {
    qb::test::TempFolder dir;
    const std::string solution =
        std::string(QB_SOURCE_DIR) + "/assets/levels/solutions/level17.json";
    json played, replayed;
    ASSERT_EQ(RunGame("--level 17 --seed 2 --frames 960 --input " + solution,
                      dir.Path() / "played.json", played),
              0);
    const fs::path attempt = dir.Path() / "attempt.json";
    std::ofstream(attempt) << played["attempt"].dump();
    ASSERT_EQ(RunGame("--replay " + attempt.string() + " --size 1536x2048",
                      dir.Path() / "replayed.json", replayed),
              0);
    EXPECT_EQ(replayed["attempt"]["screen"], json::array({1536, 2048}));
    EXPECT_EQ(replayed["attempt"]["result"], played["attempt"]["result"]);
}

TEST(ReplayFile, DamagedAttemptsStopTheRunNamingTheValue) {
    const json good = {
        {"level", 1},
        {"seed", 1},
        {"random", {"910a2dec89025cc1", "beeb8da1658eec67"}},
        {"screen", {1080, 1920}},
        {"startFrame", 2},
        {"frames", 10},
        {"pointer",
         json::array({{{"frame", 1}, {"kind", "down"}, {"pixel", {1, 2}}, {"world", {0, 0}}}})}};
    const struct {
        const char* pointer;  // JSON pointer of the damaged value
        json value;
        const char* message;
    } cases[] = {
        {"/random/1", "xyz", "/random/1: expected 16 lower-case hex digits"},
        {"/level", 0, "/level:"},
        {"/pointer/0/kind", "drag", "/pointer/0/kind: expected \"down\", \"move\" or \"up\""},
        {"/seed", -3, "/seed: expected a whole number"},
    };
    qb::test::TempFolder dir;
    for (const auto& c : cases) {
        json damaged = good;
        damaged[json::json_pointer(c.pointer)] = c.value;
        const fs::path file = dir.Path() / "damaged.json";
        std::ofstream(file) << damaged.dump();
        json report;
        const fs::path errors = dir.Path() / "errors.txt";
        EXPECT_EQ(RunGame("--replay " + file.string(), dir.Path() / "r.json", report, errors), 2)
            << c.pointer;
        std::ifstream in(errors);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find(file.string() + ": " + c.message), std::string::npos) << text;
    }
}

// The win panel's Replay button plays the attempt just won in the level scene and ends on
// the same win panel, without paying the win's gold or counting the win a second time.
TEST(WatchAgain, ReplaysTheWinAndReturnsToItsPanelPayingNothingTwice) {
    qb::test::TempFolder dir;
    const json solution = json::parse(
        std::ifstream(std::string(QB_SOURCE_DIR) + "/assets/levels/solutions/level1.json"));
    json script = solution;
    script["events"].push_back({{"frame", 720}, {"tap", "btnWatchReplay"}});
    const fs::path input = dir.Path() / "watch.json";
    std::ofstream(input) << script.dump();
    json r;
    ASSERT_EQ(RunGame("--level 1 --frames 1800 --watch WinPanel --input " + input.string(),
                      dir.Path() / "r.json", r),
              0);
    ASSERT_EQ(r["attempts"].size(), 2u);
    const json& won = r["attempts"][0];
    const json& watched = r["attempts"][1];
    EXPECT_FALSE(won["playback"]);
    EXPECT_TRUE(watched["playback"]);
    for (const char* field : {"outcome", "stars", "lineLength"})
        EXPECT_EQ(watched[field], won[field]) << field;
    EXPECT_TRUE(r["watch"]["WinPanel"]["active"]);
    EXPECT_EQ(r["store"]["Gold"], 20);
    EXPECT_EQ(r["events"], json::array({"PLAY_LEVEL_1", "WIN_LEVEL_1"}));
}

// Every level's reference solution won and then watched again from its win panel: the
// replay, in a level scene loaded after the first one, ends as the win did, down to the
// bits of every dog's position. The levels run side by side, one game each.
TEST(WatchAgain, EveryReferenceSolutionReplaysBitForBit) {
    const std::vector<int> levels = LevelsWithSolutions();
    ASSERT_FALSE(levels.empty());
    qb::test::TempFolder dir;
    struct Run {
        int code = -1;
        json report;
    };
    std::vector<Run> runs(levels.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < levels.size();) {
            const std::string n = std::to_string(levels[i]);
            json script = json::parse(std::ifstream(
                std::string(QB_SOURCE_DIR) + "/assets/levels/solutions/level" + n + ".json"));
            // The win is decided within the solution's frames; its panel is up 3 s later.
            const int tap = script.value("frames", 960) + 180;
            script["events"].push_back({{"frame", tap}, {"tap", "btnWatchReplay"}});
            const fs::path input = dir.Path() / ("watch" + n + ".json");
            std::ofstream(input) << script.dump();
            runs[i].code = RunGame("--level " + n + " --seed 2 --frames " +
                                       std::to_string(2 * tap + 240) + " --input " + input.string(),
                                   dir.Path() / ("r" + n + ".json"), runs[i].report);
        }
    };
    std::vector<std::thread> workers(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 6u));
    for (auto& w : workers)
        w = std::thread(work);
    for (auto& w : workers)
        w.join();
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(levels[i]));
        ASSERT_EQ(runs[i].code, 0);
        const json& attempts = runs[i].report["attempts"];
        ASSERT_EQ(attempts.size(), 2u) << "the win panel's Replay did not start";
        EXPECT_EQ(attempts[0]["outcome"], "win");
        EXPECT_TRUE(attempts[1]["playback"]);
        // Full-precision floats, so equal JSON means equal bits.
        for (const char* field : {"outcome", "stars", "lineLength", "dogs"})
            EXPECT_EQ(attempts[1][field], attempts[0][field]) << field;
    }
}

// A won attempt is kept in the store file across restarts; damaged rows beside it (not
// JSON, a broken field, a row whose level is not its key) are skipped with a log line.
TEST(WonAttemptsTable, KeepsTheLastWinAndSkipsDamagedRows) {
    qb::test::TempFolder dir;
    const fs::path data = dir.Path() / "data";
    json r;
    ASSERT_EQ(RunGame("--level 1 --frames 800 --data-dir " + data.string() + " --input " +
                          QB_SOURCE_DIR + "/assets/levels/solutions/level1.json",
                      dir.Path() / "won.json", r),
              0);
    const json kept = r["attempt"];
    {
        std::string error;
        auto table = qb::TextTable::Open(data, "won_attempts", error);
        ASSERT_TRUE(table) << error;
        table->Put(2, "{not json");
        json broken = kept;
        broken["level"] = 3;
        broken["random"][0] = "zz";
        table->Put(3, broken.dump());
        json elsewhere = kept;
        elsewhere["level"] = 5;
        table->Put(4, elsewhere.dump());
    }
    ASSERT_EQ(
        RunGame("--level 1 --frames 30 --data-dir " + data.string(), dir.Path() / "again.json", r),
        0);
    EXPECT_EQ(r["wonAttempts"], json::array({1}));
    std::vector<std::string> errors;
    for (const json& line : r["log"])
        if (line["level"] == "error") errors.push_back(line["text"]);
    ASSERT_EQ(errors.size(), 3u) << json(errors).dump();
    EXPECT_NE(errors[0].find("table won_attempts row 2: parse error"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("row 3: /random/0: expected 16 lower-case hex digits (skipped)"),
              std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("row 4: /level: expected 4, got 5 (skipped)"), std::string::npos)
        << errors[2];
}

}  // namespace
