// The game installed into a prefix plays from there, run from an unrelated folder, and
// says clearly when its assets are missing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestTempFolder.h"

namespace {

namespace fs = std::filesystem;

// Outcome of one shell command. The code is -1 when the shell did not exit normally, so it can
// never pass for one of the exit codes the test expects.
struct Outcome {
    int code;
    std::string output;  // stdout and stderr together
};

Outcome RunIn(const fs::path& folder, const std::string& command) {
    const fs::path out = folder / "output.txt";
    const std::string cmd =
        "cd '" + folder.string() + "' && " + command + " >'" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(Install, TheInstalledCopyPlaysLevelOneFromAnotherFolder) {
    qb::test::TempFolder prefix;
    qb::test::TempFolder elsewhere;
    // cmake --install needs the build tree's root, taken here to be the folder that holds the game
    // binary.
    const fs::path build = fs::path(QB_BINARY).parent_path();
    const Outcome install =
        RunIn(elsewhere.Path(),
              "cmake --install '" + build.string() + "' --prefix '" + prefix.Path().string() + "'");
    ASSERT_EQ(install.code, 0) << install.output;
    const fs::path game = prefix.Path() / "bin" / "quellbrook";
    const fs::path data = prefix.Path() / "share" / "quellbrook" / "assets";
    ASSERT_TRUE(fs::exists(game));
    EXPECT_TRUE(fs::exists(data / "scenes" / "GamePlay.json"));
    EXPECT_TRUE(fs::exists(prefix.Path() / "share" / "applications" / "quellbrook.desktop"));
    EXPECT_TRUE(fs::exists(prefix.Path() / "share/icons/hicolor/scalable/apps/quellbrook.svg"));

    // The solution is copied out first: the run must need nothing from the source tree.
    fs::copy_file(fs::path(QB_SOURCE_DIR) / "assets/levels/solutions/level1.json",
                  elsewhere.Path() / "solution.json");
    // solution.json and report.json are relative names, so both are looked up in the unrelated
    // folder and not in the prefix.
    const Outcome play =
        RunIn(elsewhere.Path(), "SDL_AUDIODRIVER=dummy '" + game.string() +
                                    "' --headless --level 1 --frames 700 --input solution.json "
                                    "--report report.json");
    // Stops here on failure, since parsing a report that was never written would throw and hide
    // the game's own output.
    ASSERT_EQ(play.code, 0) << play.output;
    const nlohmann::json report =
        nlohmann::json::parse(std::ifstream(elsewhere.Path() / "report.json"));
    EXPECT_EQ(report["outcome"], "win");

    // The comparison is exact and covers stderr too, so a stray log line beside the version fails
    // it.
    EXPECT_EQ(RunIn(elsewhere.Path(), "'" + game.string() + "' --version").output,
              "quellbrook 1.0.0\n");
    const Outcome help = RunIn(elsewhere.Path(), "'" + game.string() + "' --help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--assets DIR"), std::string::npos) << help.output;

    // An incomplete installed copy, and a wrong --assets: one message each, exit code 1.
    fs::rename(data / "scenes", prefix.Path() / "scenes-away");
    const Outcome broken = RunIn(elsewhere.Path(), "'" + game.string() + "' --headless --frames 5");
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.output.find("cannot find the game's assets (missing "
                                 "scenes/LoadingScene.json"),
              std::string::npos)
        << broken.output;
    // One newline in the merged output means one message, with nothing logged before or after it.
    EXPECT_EQ(std::count(broken.output.begin(), broken.output.end(), '\n'), 1) << broken.output;
    // The scenes are still away during this run, so the exit code alone would not show that the
    // flag was read; the text naming the given folder does.
    const Outcome wrong =
        RunIn(elsewhere.Path(), "'" + game.string() + "' --headless --frames 5 --assets nowhere");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.output.find("--assets nowhere: not a complete assets folder"),
              std::string::npos)
        << wrong.output;
    // --assets mends it.
    fs::rename(prefix.Path() / "scenes-away", data / "scenes");
    EXPECT_EQ(
        RunIn(elsewhere.Path(), "SDL_AUDIODRIVER=dummy '" + game.string() +
                                    "' --headless --frames 5 --assets '" + data.string() + "'")
            .code,
        0);
}

}  // namespace
