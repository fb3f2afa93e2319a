// Level 1's reference solution played by the real program on three screen shapes: the
// fitted level stays winnable with the same stars, and the stroke lands where the fitted
// level has moved.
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

TEST(FittedPlay, LevelOneIsWonOnATallPhoneTheReferenceAndATablet) {
    const struct {
        const char* size;
        float factor;  // the level layout's scale on that screen
    } cases[] = {{"1080x1920", 1.0f}, {"1080x2400", 0.8f}, {"1536x2048", 1.0f}};
    qb::test::TempFolder dir;
    for (const auto& c : cases) {
        const auto report = dir.Path() / (std::string(c.size) + ".json");
        const std::string cmd =
            std::string(QB_BINARY) + " --headless --level 1 --frames 700 --size " + c.size +
            " --input " + QB_SOURCE_DIR + "/assets/levels/solutions/level1.json --report " +
            report.string() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << c.size;
        const nlohmann::json r = nlohmann::json::parse(std::ifstream(report));
        EXPECT_EQ(r["outcome"], "win") << c.size;
        EXPECT_EQ(r["stars"], 3) << c.size;
        // The stroke was drawn on the fitted level: its world length follows the layout.
        EXPECT_NEAR(r["lineLength"].get<float>(), 4.06f * c.factor, 0.1f) << c.size;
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

// The lengths of level 1 (three stars up to 5, two up to 7.5, at most 12) are in the
// level's units: on a 9:20 screen its layout is drawn at 0.8, and so are the limits, or
// a tall phone would hand out stars for lines too short to count elsewhere.
TEST_F(FittedLevel, StarLengthsAndTheLengthLimitShrinkWithTheLayout) {
    Start(1080, 2400);
    const LevelContainter* level = LevelContainter::lcon;
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(level->fill3Star, 5 * 0.8f, 1e-5f);
    EXPECT_NEAR(level->fill2Star, 7.5f * 0.8f, 1e-5f);
    EXPECT_NEAR(level->maxLength, 12 * 0.8f, 1e-5f);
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
    EXPECT_EQ(GameController::gcon, attempt);                        // the same attempt goes on
    EXPECT_NEAR(LevelContainter::lcon->fill3Star, 5 * 0.8f, 1e-5f);  // lengths follow
    EXPECT_NEAR(rt.Find("Map")->transform().localScale().x, 0.8f, 1e-5f);
    const qb::Vec2 after = dog->transform().position().xy();
    EXPECT_NEAR(after.x, before.x * 0.8f, 1e-3f);
    EXPECT_NEAR(after.y, before.y * 0.8f, 1e-3f);
    EXPECT_LT(std::abs(after.x), qb::Camera::main()->HalfWidth());
}

}  // namespace
