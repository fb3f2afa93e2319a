// Runs the real program headless, as CI and the level checker do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int RunGame(const std::string& args) {
    const std::string cmd = std::string(QB_BINARY) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class HeadlessRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qb-headless-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(HeadlessRunTest, SameSeedAndInputGiveByteIdenticalReports) {
    std::ofstream(dir / "input.json") << R"({"events":[
        {"frame":10,"pointer":"down","world":[0,1]},
        {"frame":20,"pointer":"move","world":[1,2]},
        {"frame":30,"pointer":"up"}]})";
    for (const char* name : {"a.json", "b.json"}) {
        ASSERT_EQ(RunGame("--headless --scene Sandbox --seed 3 --frames 240 --input " +
                          (dir / "input.json").string() + " --watch Box1 --watch Ball1 --report " +
                          (dir / name).string()),
                  0);
    }
    const std::string a = ReadFile(dir / "a.json");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadFile(dir / "b.json"));
}

TEST_F(HeadlessRunTest, BadFlagsAndScriptsExitWithCodeTwo) {
    std::ofstream(dir / "bad.json") << R"({"events":[{"frame":"soon","pointer":"up"}]})";
    EXPECT_EQ(RunGame("--headless --bogus"), 2);
    EXPECT_EQ(RunGame("--headless --frames -3"), 2);
    EXPECT_EQ(RunGame("--headless --input " + (dir / "bad.json").string()), 2);
    EXPECT_EQ(RunGame("--headless --input " + (dir / "missing.json").string()), 2);
    EXPECT_EQ(RunGame("--headless --scene NoSuchScene --frames 1"), 2);
    // Not files of JSON text: a device without end, a folder.
    EXPECT_EQ(RunGame("--headless --input /dev/zero"), 2);
    EXPECT_EQ(RunGame("--headless --input " + dir.string()), 2);
}

TEST_F(HeadlessRunTest, ANameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    ASSERT_EQ(
        RunGame(
            "--headless --scene Sandbox --frames 2 --watch \"$(printf 'Box\\377')1\" --report " +
            (dir / "r.json").string()),
        0);
    EXPECT_NE(ReadFile(dir / "r.json")
                  .find("\"Box\xEF\xBF\xBD"
                        "1\": null"),
              std::string::npos);
}

}  // namespace

// A window run takes the same input script and writes the same report fields, so a walk
// through the menus can be checked in a real window too.
TEST_F(HeadlessRunTest, AWindowRunFeedsTheScriptAndWritesItsReport) {
    std::ofstream(dir / "walk.json") << R"({"events":[
        {"frame":30,"tap":"btnPlay"},
        {"frame":200,"tap":"btnHome"},
        {"frame":330,"tap":"btnBack"},
        {"frame":360,"tap":"btnPlay"}]})";
    const std::string walk = " --frames 500 --input " + (dir / "walk.json").string();
    ASSERT_EQ(RunGame("--headless" + walk + " --report " + (dir / "headless.json").string()), 0);
    // Without a display the window is an offscreen one; everything else is the window loop.
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(RunGame("--data-dir " + dir.string() + walk + " --report " +
                      (dir / "window-report.json").string()),
              0);
    const auto scenesOf = [](const std::string& text) {
        const auto from = text.find("\"scenes\"");
        return from == std::string::npos ? std::string()
                                         : text.substr(from, text.find(']', from) - from);
    };
    const std::string scenes = scenesOf(ReadFile(dir / "window-report.json"));
    // Play, Home, Play: the level scene twice with the menu between.
    EXPECT_NE(scenes.find("\"GamePlay\",\n    \"LoadingScene\",\n    \"GamePlay\""),
              std::string::npos)
        << scenes;
    EXPECT_EQ(scenes, scenesOf(ReadFile(dir / "headless.json")));
}

// A run stopped from outside (a supervisor, `timeout`, a closed terminal) still writes the
// report it was asked for, headless and in a window.
TEST_F(HeadlessRunTest, ARunStoppedBySignalWritesItsReport) {
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (const char* mode : {"--headless", "--size 540x960"}) {
        for (const char* signal : {"TERM", "HUP"}) {
            const fs::path report = dir / (std::string(signal) + ".json");
            fs::remove(report);
            const std::string cmd =
                "SDL_AUDIODRIVER=dummy " + std::string(QB_BINARY) + " " + mode +
                " --frames 100000000 --data-dir " + dir.string() + " --report " + report.string() +
                " >/dev/null 2>&1 & g=$!; sleep 1.5; kill -" + signal + " $g; wait $g";
            EXPECT_EQ(std::system(("bash -c '" + cmd + "'").c_str()), 0) << mode << " " << signal;
            EXPECT_NE(ReadFile(report).find("\"frames\""), std::string::npos)
                << mode << " " << signal << ": no report";
        }
    }
}

// A headless run, menu or level, draws and plays nothing, so it never loads SDL and the
// libraries behind it; a headless screenshot does, when it first draws.
TEST_F(HeadlessRunTest, OnlyARunThatDrawsLoadsSdl) {
    std::ofstream(dir / "play.json") << R"({"events":[{"frame":30,"tap":"btnPlay"}]})";
    const struct {
        std::string args;
        bool loadsSdl;
    } runs[] = {
        {"--headless --frames 90 --input " + (dir / "play.json").string(), false},
        {"--headless --level 2 --frames 30", false},
        {"--headless --level 2 --frames 2 --screenshot " + (dir / "shot.png").string(), true},
    };
    for (const auto& run : runs) {
        const fs::path loaded = dir / "loaded.txt";
        const std::string cmd = "LD_DEBUG=files " + std::string(QB_BINARY) + " " + run.args +
                                " >/dev/null 2>" + loaded.string();
        ASSERT_EQ(std::system(cmd.c_str()), 0) << run.args;
        const std::string log = ReadFile(loaded);
        EXPECT_NE(log.find("libstdc++"), std::string::npos) << run.args;
        EXPECT_EQ(log.find("libSDL2-2.0.so") != std::string::npos, run.loadsSdl) << run.args;
        EXPECT_EQ(log.find("libSDL2_ttf") != std::string::npos, run.loadsSdl) << run.args;
    }
}
