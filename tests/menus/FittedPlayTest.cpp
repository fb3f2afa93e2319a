// Level 1's reference solution played by the real program on three screen shapes: the
// fitted level stays winnable with the same stars, and the stroke lands where the fitted
// level has moved.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

#include "TestTempFolder.h"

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
