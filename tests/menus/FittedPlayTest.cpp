// Screen shapes and a level: the real program plays a reference solution on three
// shapes, and a level in process follows a reshaped window.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "TestTempFolder.h"
#include "content/GameSetup.h"
#include "level/GameController.h"
#include "level/LevelContainter.h"
#include "platform/app/AppHooks.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace {

nlohmann::json PlayLevel(const qb::test::TempFolder& dir, int level, int seed, const char* size) {
    const auto report = dir.Path() / (std::string(size) + ".json");
    const std::string n = std::to_string(level);
    const std::string cmd = std::string(QB_BINARY) + " --headless --level " + n + " --seed " +
                            std::to_string(seed) + " --frames 960 --size " + size + " --input " +
                            QB_SOURCE_DIR + "/assets/levels/solutions/level" + n +
                            ".json --report " + report.string() + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return nullptr;
    return nlohmann::json::parse(std::ifstream(report));
}

// Level 17 (a raft lifted by water, bees from both banks, a dome drawn on the raft) under
// a seed that a tall phone used to lose while the layout was shrunk to fit it: the same
// stroke must make the very same line and the very same result on a tall phone, the
// reference screen and a tablet (the report's floats are exact, so equal means equal
// bits).
TEST(FittedPlay, ALevelPlaysTheSameOnATallPhoneTheReferenceAndATablet) {
    qb::test::TempFolder dir;
    const nlohmann::json reference = PlayLevel(dir, 17, 2, "1080x1920");
    ASSERT_FALSE(reference.is_null());
    ASSERT_EQ(reference["outcome"], "win");
    for (const char* size : {"1080x2400", "1536x2048"}) {
        const nlohmann::json r = PlayLevel(dir, 17, 2, size);
        ASSERT_FALSE(r.is_null()) << size;
        EXPECT_EQ(r["outcome"], reference["outcome"]) << size;
        EXPECT_EQ(r["stars"], reference["stars"]) << size;
        // Line length and the dog's final position, at full precision.
        EXPECT_EQ(r["attempts"], reference["attempts"]) << size;
        EXPECT_EQ(r["line"], reference["line"]) << size;
    }
}

}  // namespace

namespace {

// Level 1 of the real game, headless, on a screen of the given size.
class FittedLevel : public ::testing::Test {
  protected:
    void Start(int width, int height) {
        qb::Screen::SetSize(width, height);
        rt.headless = true;
        options.headless = true;
        options.level = 1;
        std::string error;
        ASSERT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
        rt.scenes().LoadScene(rt, content::LaunchScene(options));
        rt.RunFrames(30);
    }
    void TearDown() override { qb::Screen::SetSize(1080, 1920); }
    qb::Runtime rt;
    qb::LaunchOptions options;
    qb::Report report;
    qb::AppHooks hooks;
};

// On a 9:20 screen the view grows, not the world: level 1 keeps its size and its lengths
// (three stars up to 5, two up to 7.5, at most 12), and the reference width still shows.
TEST_F(FittedLevel, ATallPhoneSeesMoreAboveAndBelowOfAnUnscaledLevel) {
    Start(1080, 2400);
    const LevelContainter* level = LevelContainter::lcon;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(rt.Find("Map")->transform().lossyScale().x, 1.0f);
    EXPECT_EQ(level->fill3Star, 5);
    EXPECT_EQ(level->fill2Star, 7.5f);
    EXPECT_EQ(level->maxLength, 12);
    EXPECT_EQ(qb::Camera::main()->orthographicSize, 7.5f);
    EXPECT_EQ(qb::Camera::main()->HalfWidth(), 3.375f);
}

// A desktop window reshaped in the middle of a level: the level refits in place.
TEST_F(FittedLevel, AResizedWindowRefitsTheLevelWithoutRestartingIt) {
    Start(1080, 1920);
    GameController* attempt = GameController::gcon;
    ASSERT_NE(attempt, nullptr);
    ASSERT_FALSE(attempt->targets.empty());
    const qb::GameObject* dog = attempt->targets.front().get();
    const qb::Vec2 before = dog->transform().position().xy();

    qb::Screen::SetSize(1080, 2400);
    rt.RunFrames(2);
    EXPECT_EQ(GameController::gcon, attempt);  // the same attempt goes on
    EXPECT_EQ(qb::Camera::main()->orthographicSize, 7.5f);
    // The world stays as it was: only the view follows the window.
    EXPECT_EQ(LevelContainter::lcon->fill3Star, 5);
    EXPECT_EQ(dog->transform().position().xy(), before);
    EXPECT_LT(std::abs(before.x), qb::Camera::main()->HalfWidth());
}

}  // namespace
