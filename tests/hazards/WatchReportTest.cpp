// Map-2 levels played by the real program with their reference solutions: the --watch
// report shows what the hazards do to the objects a player sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TestTempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Runs the built program in a process of its own and reads the report it leaves. Each Watch call
// plays the level from its start, so comparing two frame counts relies on the same input giving
// the same run.
class WatchReport : public ::testing::Test {
  protected:
    /// The watch entry of `object` after `frames` frames of level `n` played with its
    /// reference solution.
    Json Watch(int n, int frames, const std::string& object) {
        // Level and frame count are part of the name, so runs of different length within a test do
        // not share a report.
        const fs::path report =
            folder.Path() / ("level" + std::to_string(n) + "_" + std::to_string(frames));
        // SDL's dummy audio driver lets the program run on machines without a sound device.
        const std::string cmd =
            std::string("SDL_AUDIODRIVER=dummy ") + QB_BINARY + " --headless --level " +
            std::to_string(n) + " --input " + QB_SOURCE_DIR + "/assets/levels/solutions/level" +
            std::to_string(n) + ".json --frames " + std::to_string(frames) + " --watch " + object +
            " --report " + report.string() + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(report);
        // Parsing without exceptions turns a missing or broken report into a null value, which the
        // is_object checks in the tests then catch.
        const Json r = Json::parse(in, nullptr, false);
        return r.is_discarded() ? Json() : r["watch"][object];
    }
    qb::test::TempFolder folder;
};

TEST_F(WatchReport, APushedArmMovesWhileJammedAndStopsWithTheWin) {
    const Json early = Watch(12, 200, "Arm");
    const Json later = Watch(12, 400, "Arm");
    const Json won = Watch(12, 800, "Arm");
    const Json end = Watch(12, 960, "Arm");
    ASSERT_TRUE(early.is_object());
    EXPECT_EQ(early["bodyType"], "Kinematic");
    EXPECT_GT(later["position"][0].get<double>(), early["position"][0].get<double>());
    // Frames 800 and 960 both lie after the win, so an arm still being pushed would show two
    // different positions.
    EXPECT_EQ(won["position"], end["position"]) << "the machines stop when the level is won";
    EXPECT_LT(end["position"][0].get<double>(), -2.95 + 5.0) << "jammed short of its end";
}

TEST_F(WatchReport, AFloatingRaftRidesNearTheWaterSurface) {
    const Json raft = Watch(17, 560, "Raft");
    ASSERT_TRUE(raft.is_object());
    EXPECT_EQ(raft["bodyType"], "Dynamic");
    // The allowed heights run from -4.79 to -4.49, which leaves room for some bobbing.
    EXPECT_NEAR(raft["position"][1].get<double>(), -4.58 - 0.06, 0.15) << "level 17's surface";
}

TEST_F(WatchReport, BurntWoodHasNoColliderLeft) {
    const Json intact = Watch(16, 100, "Roof");
    const Json burnt = Watch(16, 300, "Roof");
    ASSERT_TRUE(intact.is_object());
    // The two runs end before and after the fire, so the roof is seen once with its collider and
    // once without.
    EXPECT_EQ(intact["colliders"], 1);
    EXPECT_EQ(burnt["colliders"], 0);
    EXPECT_LT(burnt["position"][1].get<double>(), -6.0) << "nothing holds it any more";
}

}  // namespace
