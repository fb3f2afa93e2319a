// A scene or screen file that does not build stops the game at start-up with the file's
// message and exit code 1, before any scene runs half-built.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestTempFolder.h"

namespace {

namespace fs = std::filesystem;

// The game's assets with one file replaced: every other folder is linked, the folder of
// the replaced file copied.
fs::path AssetsWith(const qb::test::TempFolder& temp, const std::string& file,
                    const std::string& from, const std::string& to) {
    const fs::path source = fs::path(QB_SOURCE_DIR) / "assets";
    const fs::path assets = temp.Path() / "assets";
    // Compared with the names directly under assets, so the file must lie exactly one folder deep,
    // as "scenes/GamePlay.json" gives "scenes".
    const std::string folder = fs::path(file).parent_path().string();
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(source)) {
        const fs::path name = entry.path().filename();
        if (name == folder) {
            // A real copy, because writing through a link would change the source assets.
            fs::copy(entry.path(), assets / name, fs::copy_options::recursive);
        } else {
            fs::create_directory_symlink(entry.path(), assets / name);
        }
    }
    std::stringstream text;
    text << std::ifstream(source / file).rdbuf();
    std::string body = text.str();
    const size_t at = body.find(from);
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. If
    // the text is absent, the file is written unchanged and the test is already marked as failed.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) body.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game starts.
    std::ofstream(assets / file, std::ios::trunc) << body;
    return assets;
}

TEST(BrokenDesignFiles, AFaultyScreenOrSceneStopsTheStartNamingFileAndPointer) {
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"scenes/GamePlay.json", R"("drawTool": {"ref": "DrawingManager"})",
         R"("drawTool": {"ref": "DrawingManagr"})",
         "assets/scenes/GamePlay.json: /objects/2/components/0/drawTool: expected a reference "
         "to an object, no object 'DrawingManagr'"},
        {"ui/LevelHud.json", R"("call": "CollectGold")", R"("call": "CollectGould")",
         "assets/ui/LevelHud.json: /children/3/children/6/onClick/0/call: expected an action"},
        {"ui/MainMenu.json", R"("sprite": "bg/morning.svg")", R"("sprite": "bg/mourning.svg")",
         "assets/ui/MainMenu.json: /children/0/components/1/sprite: expected a sprite in "
         "assets/sprites, no file 'bg/mourning.svg'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new folder for each case, so every run sees exactly one fault.
        qb::test::TempFolder temp;
        const fs::path assets = AssetsWith(temp, c.file, c.from, c.to);
        const fs::path out = temp.Path() / "output.txt";
        // Error output is sent to the same file as normal output, so the message is found
        // whichever stream carries it. The quotes keep paths with spaces whole.
        const std::string cmd = std::string(QB_BINARY) + " --headless --frames 5 --assets '" +
                                assets.string() + "' >'" + out.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::stringstream text;
        text << std::ifstream(out).rdbuf();
        // An end by signal counts as -1, so a crash cannot pass for the expected exit code 1.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << text.str();
        EXPECT_NE(text.str().find(c.message), std::string::npos) << text.str();
    }
}

}  // namespace
