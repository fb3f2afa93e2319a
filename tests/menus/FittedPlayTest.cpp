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

// A desktop window reshaped in the middle of a level: the level refits in place.
TEST(FittedPlay, AResizedWindowRefitsTheLevelWithoutRestartingIt) {
    qb::Screen::SetSize(1080, 1920);
    qb::Runtime rt;
    rt.headless = true;
    qb::LaunchOptions options;
    options.headless = true;
    options.level = 1;
    qb::Report report;
    qb::AppHooks hooks;
    std::string error;
    ASSERT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
    rt.scenes().LoadScene(rt, content::LaunchScene(options));
    rt.RunFrames(30);
    GameController* attempt = GameController::gcon;
    ASSERT_NE(attempt, nullptr);
    ASSERT_FALSE(attempt->targets.empty());
    const qb::GameObject* dog = attempt->targets.front().get();
    const qb::Vec2 before = dog->transform().position().xy();

    qb::Screen::SetSize(1080, 2400);
    rt.RunFrames(2);
    EXPECT_EQ(GameController::gcon, attempt);  // the same attempt goes on
    EXPECT_NEAR(rt.Find("Map")->transform().localScale().x, 0.8f, 1e-5f);
    const qb::Vec2 after = dog->transform().position().xy();
    EXPECT_NEAR(after.x, before.x * 0.8f, 1e-3f);
    EXPECT_NEAR(after.y, before.y * 0.8f, 1e-3f);
    EXPECT_LT(std::abs(after.x), qb::Camera::main()->HalfWidth());
    qb::Screen::SetSize(1080, 1920);
}

}  // namespace
