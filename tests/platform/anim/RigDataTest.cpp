/*
 * Checks how rig files are loaded: inheritance through "extends", the cache, draw and evaluation
 * order, and the exact text of load errors. The tests reach the loader by two routes: Load for
 * fixtures known to be good, and TryLoad, which gives back null and fills an error string, for
 * files that may be bad. Faulty rigs are written as JSON text into scratch folders, while the last
 * test walks the real asset folders. The loader's cache is shared between tests, so the tests that
 * load fixtures or assets clear it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AnimTestData.h"
#include "platform/anim/RigData.h"

using namespace qb;
using animtest::DataPath;

namespace {

// Turns an index list such as the draw order into names, so an expectation reads as names and a
// failure prints them. Indices are not range-checked and must come from the same rig.
std::vector<std::string> PartNames(const RigData& rig, const std::vector<int>& indices) {
    std::vector<std::string> names;
    for (int i : indices)
        names.push_back(rig.parts()[static_cast<size_t>(i)].name);
    return names;
}

// Follows two indices: the part name gives a position in parts(), and that part's sprite number
// gives a position in sprites(). Neither is checked, so the part must exist in the rig and have a
// sprite.
const std::string& SpriteOf(const RigData& rig, const std::string& part) {
    return rig.sprites()[static_cast<size_t>(rig.parts()[rig.FindPart(part)].sprite)];
}

}  // namespace

TEST(RigData, ExtendingRigInheritsPartsAndAnimationsAndOverridesSprites) {
    // Without this, a rig cached by an earlier test in the same process could be returned instead
    // of being read from the file again.
    RigData::ClearCache();
    const auto skin = RigData::Load(DataPath("skin.json"));
    const auto base = RigData::Load(DataPath("base.json"));

    EXPECT_EQ(skin->file(), "tests/platform/anim/data/skin.json");
    // The skin replaces the sprites of body and tail. The head is not overridden, so the base's
    // path must come through unchanged.
    EXPECT_EQ(SpriteOf(*skin, "body"), "t/skin/body.svg");
    EXPECT_EQ(SpriteOf(*skin, "tail"), "t/skin/tail.svg");
    EXPECT_EQ(SpriteOf(*skin, "head"), "t/head.svg");
    EXPECT_EQ(SpriteOf(*base, "body"), "t/body.svg") << "the base must not see the skin";

    const int hat = skin->FindPart("hat");
    // An assertion rather than an expectation, because hat is used as an index next and a negative
    // value must stop the test here.
    ASSERT_GE(hat, 0);
    // A parent is stored as an index into the same rig's parts, so both sides have to be looked up
    // in the skin and not in the base.
    EXPECT_EQ(skin->parts()[hat].parent, skin->FindPart("head"));
    for (const char* anim : {"wag", "jump", "nod", "blink", "tip"})
        EXPECT_NE(skin->FindAnimation(anim), nullptr) << anim;
    // "tip" is found through the skin but not through the base, which shows that extending a rig
    // leaves the base's own animation list alone.
    EXPECT_EQ(base->FindAnimation("tip"), nullptr);

    // "order" first, then position in the file; parents are evaluated before children.
    EXPECT_EQ(PartNames(*skin, skin->drawOrder()),
              (std::vector<std::string>{"body", "head", "socket", "pupil", "tail", "hat"}));
    // Holds the parts already visited. A part passes if it is a root (negative parent) or its
    // parent is in the set; a hat listed before its head would fail, because the head's index
    // would not have been inserted yet.
    std::set<int> seen;
    for (int i : skin->evaluationOrder()) {
        const int parent = skin->parts()[i].parent;
        EXPECT_TRUE(parent < 0 || seen.count(parent)) << skin->parts()[i].name;
        seen.insert(i);
    }
    EXPECT_TRUE(skin->parts()[skin->FindPart("socket")].isMask);
    // Compares the returned pointers, not the contents: a second load of the same path must give
    // the very same rig object.
    EXPECT_EQ(RigData::Load(DataPath("skin.json")), skin) << "loaded once, then cached";
}

// Each case is a set of files in a scratch folder; loading `load` must fail with exactly
// "<folder>/<file>: <message>".
TEST(RigData, MalformedRigsNameFilePointerAndExpectation) {
    // A minimal valid part. Cases build on it so that the one fault they add is the only thing the
    // loader can complain about.
    const std::string part = R"({"name": "body", "sprite": "b.svg", "width": 1, "height": 1})";
    const std::string base = R"({"parts": [)" + part + R"(], "animations": {}})";
    // Wraps one track in an animation called "idle", which is why the expected pointers begin with
    // /animations/idle/tracks/0. The duration is pasted in as raw JSON text, so "1.2" becomes the
    // number 1.2 and not a string.
    auto withTrack = [&](const std::string& track, const std::string& duration = "1") {
        return R"({"parts": [)" + part + R"(], "animations": {"idle": {"duration": )" + duration +
               R"(, "tracks": [)" + track + "]}}}";
    };
    struct Case {
        std::string label;
        // Maps a file name to its full text. Cases about "extends" list several files, which refer
        // to each other by bare name within the one folder.
        std::map<std::string, std::string> files;
        // Usually the same as badFile. They differ when the fault is found in a file reached
        // through "extends", as when skin.json is loaded but base.json holds the bad sprite.
        std::string load;
        std::string badFile;  // the file the message must name
        std::string message;
    };
    // Pointers count from zero: for the keys [[0.5, 1], [0.2, 0]] the fault is the time of the
    // second key, hence keys/1/0. In the circle of a.json and b.json, loading a.json leads to
    // b.json, whose "extends" leads back to a.json, so the message names b.json and quotes
    // 'a.json'.
    const std::vector<Case> cases = {
        {"unknown part in a track",
         {{"r.json", withTrack(R"({"part": "tail2", "property": "rotation", "keys": [[0, 1]]})")}},
         "r.json",
         "r.json",
         "/animations/idle/tracks/0/part: expected a part name, got 'tail2'"},
        {"unknown property",
         {{"r.json", withTrack(R"({"part": "body", "property": "spin", "keys": [[0, 1]]})")}},
         "r.json",
         "r.json",
         "/animations/idle/tracks/0/property: expected one of rotation, x, y, scaleX, scaleY, "
         "alpha, sprite, got 'spin'"},
        {"keys out of order",
         {{"r.json",
           withTrack(R"({"part": "body", "property": "x", "keys": [[0.5, 1], [0.2, 0]]})")}},
         "r.json",
         "r.json",
         "/animations/idle/tracks/0/keys/1/0: expected a time not before the previous key's "
         "(0.5), got 0.2"},
        {"key after the duration",
         {{"r.json",
           withTrack(R"({"part": "body", "property": "x", "keys": [[0, 1], [1.5, 0]]})", "1.2")}},
         "r.json",
         "r.json",
         "/animations/idle/tracks/0/keys/1/0: expected a time within the animation's duration "
         "(1.2), got 1.5"},
        {"sprite key that is not a path",
         {{"r.json", withTrack(R"({"part": "body", "property": "sprite", "keys": [[0, 3]]})")}},
         "r.json",
         "r.json",
         "/animations/idle/tracks/0/keys/0/1: expected a string, got 3"},
        {"alpha above one",
         {{"r.json", withTrack(R"({"part": "body", "property": "alpha", "keys": [[0, 1.5]]})")}},
         "r.json",
         "r.json",
         "/animations/idle/tracks/0/keys/0/1: expected an alpha from 0 to 1, got 1.5"},
        {"a key that is not a pair",
         {{"r.json", withTrack(R"({"part": "body", "property": "x", "keys": [[0, 1, 2]]})")}},
         "r.json",
         "r.json",
         "/animations/idle/tracks/0/keys/0: expected a [time, value] pair, got an array"},
        {"part without width",
         {{"r.json", R"({"parts": [{"name": "body", "sprite": "b.svg", "height": 1}]})"}},
         "r.json",
         "r.json",
         "/parts/0/width: expected a positive size in world units"},
        {"negative height",
         {{"r.json", R"({"parts": [{"name": "a", "sprite": "b.svg", "width": 1, "height": -2}]})"}},
         "r.json",
         "r.json",
         "/parts/0/height: expected a positive size in world units, got -2"},
        {"misspelt field",
         {{"r.json", R"({"parts": [{"name": "a", "sprite": "b.svg", "width": 1, "height": 1,
                                   "pivotx": 0}]})"}},
         "r.json",
         "r.json",
         "/parts/0/pivotx: expected one of the fields name, parent, sprite, x, y, width, height, "
         "pivotX, pivotY, rotation, order, mask, maskMode, got 'pivotx'"},
        {"two parts of one name",
         {{"r.json", R"({"parts": [)" + part + "," + part + "]}"}},
         "r.json",
         "r.json",
         "/parts/1/name: expected a part name not used before in this file, got 'body'"},
        {"unknown parent",
         {{"r.json", R"({"parts": [{"name": "a", "parent": "torso", "sprite": "b.svg",
                                   "width": 1, "height": 1}]})"}},
         "r.json",
         "r.json",
         "/parts/0/parent: expected \"\" or the name of another part, got 'torso'"},
        {"parents in a circle",
         {{"r.json", R"({"parts": [
              {"name": "a", "parent": "b", "sprite": "s.svg", "width": 1, "height": 1},
              {"name": "b", "parent": "a", "sprite": "s.svg", "width": 1, "height": 1}]})"}},
         "r.json",
         "r.json",
         "/parts/0/parent: expected a parent that is not one of the part's own children, got 'b'"},
        {"mask mode without a mask",
         {{"r.json", R"({"parts": [{"name": "a", "sprite": "s.svg", "width": 1, "height": 1,
                                   "maskMode": "inside"}]})"}},
         "r.json",
         "r.json",
         "/parts/0/mask: expected the name of the masking part (maskMode is set), got ''"},
        {"unknown mask mode",
         {{"r.json", R"({"parts": [{"name": "a", "sprite": "s.svg", "width": 1, "height": 1,
                                   "maskMode": "over"}]})"}},
         "r.json",
         "r.json",
         "/parts/0/maskMode: expected \"inside\", \"outside\" or \"none\", got 'over'"},
        {"skin names a part the base lacks",
         {{"base.json", base},
          {"skin.json", R"({"extends": "base.json", "sprites": {"ear_x": "e.svg"}})"}},
         "skin.json",
         "skin.json",
         "/sprites/ear_x: expected a part name, got 'ear_x'"},
        {"missing base",
         {{"skin.json", R"({"extends": "nope.json"})"}},
         "skin.json",
         "skin.json",
         "/extends: expected an existing rig file in the same folder, got 'nope.json'"},
        {"rigs extending each other",
         {{"a.json", R"({"extends": "b.json"})"}, {"b.json", R"({"extends": "a.json"})"}},
         "a.json",
         "b.json",
         "/extends: expected a rig that does not extend itself in a circle, got 'a.json'"},
        {"fault in the base names the base",
         {{"base.json", R"({"parts": [{"name": "a", "sprite": 5, "width": 1, "height": 1}]})"},
          {"skin.json", R"({"extends": "base.json"})"}},
         "skin.json",
         "base.json",
         "/parts/0/sprite: expected a string, got 5"},
        {"no parts at all",
         {{"r.json", R"({"animations": {}})"}},
         "r.json",
         "r.json",
         "/parts: expected a list of parts (or \"extends\" naming a base rig)"},
        {"not an object",
         {{"r.json", "[1, 2]"}},
         "r.json",
         "r.json",
         "/: expected an object, got an array"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The index gives each case its own folder, so a base.json or r.json left by one case
        // cannot be picked up by another.
        const auto dir = animtest::ScratchFolder("rigerr" + std::to_string(i));
        // All files must be on disk before the load, since loading a skin also opens its base.
        for (const auto& [name, text] : c.files)
            animtest::WriteFile(dir / name, text);
        std::string error;
        // Expectations, not assertions, so one wrong message does not hide the remaining cases;
        // the label tells which case failed.
        EXPECT_EQ(RigData::TryLoad((dir / c.load).string(), error), nullptr) << c.label;
        // The whole string is compared, including the path. Both paths are built from dir in the
        // same way, so the message must spell the folder just as the caller passed it.
        EXPECT_EQ(error, (dir / c.badFile).string() + ": " + c.message) << c.label;
    }
}

TEST(RigData, BrokenJsonIsReportedWithTheFile) {
    const auto dir = animtest::ScratchFolder("rigjson");
    // The text stops after the opening bracket, so it fails in the JSON parser, before any check
    // of fields.
    animtest::WriteFile(dir / "r.json", R"({"parts": [)");
    std::string error;
    EXPECT_EQ(RigData::TryLoad((dir / "r.json").string(), error), nullptr);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The rest of the parser's message is left open and printed on failure.
    EXPECT_EQ(error.rfind((dir / "r.json").string() + ": parse error at line 1", 0), 0u) << error;
    // This file was never written. The error string still holds the parse error from before, so
    // the exact comparison that follows also proves that a new failure replaces the old text.
    EXPECT_EQ(RigData::TryLoad((dir / "none.json").string(), error), nullptr);
    EXPECT_EQ(error, (dir / "none.json").string() + ": could not open");
}

// Whatever rigs the art holds at the time of the run: each loads, and each animation keys
// parts of its own rig with sprites that exist.
TEST(RigData, EveryRigInTheAssetsLoads) {
    namespace fs = std::filesystem;
    const fs::path rigs = fs::path(QB_SOURCE_DIR) / "assets/rigs";
    const fs::path sprites = fs::path(QB_SOURCE_DIR) / "assets/sprites";
    // Must come before the loop, because directory_iterator throws when the folder does not exist.
    if (!fs::is_directory(rigs)) GTEST_SKIP() << "no assets/rigs folder";
    RigData::ClearCache();
    int loaded = 0;
    for (const auto& entry : fs::directory_iterator(rigs)) {
        // Only files directly in the folder are visited, and the extension must match in lower
        // case.
        if (entry.path().extension() != ".json") continue;
        std::string error;
        const auto rig = RigData::TryLoad(entry.path().string(), error);
        EXPECT_NE(rig, nullptr) << error;
        // A rig that fails is reported with its own error and passed over, so the others are still
        // checked and the null pointer is not used.
        if (!rig) continue;
        ++loaded;
        for (const RigAnimation& anim : rig->animations()) {
            for (const RigTimeline& line : anim.timelines) {
                // Valid indices run from 0 to size - 1: with six parts, 5 passes while 6 and -1
                // fail. The size is cast so that the comparison stays signed.
                EXPECT_TRUE(line.part >= 0 && line.part < static_cast<int>(rig->parts().size()))
                    << rig->file() << " " << anim.name;
            }
        }
        // Sprite paths in a rig are relative to assets/sprites, so each entry is joined to that
        // folder before the look-up.
        for (const std::string& sprite : rig->sprites()) {
            EXPECT_TRUE(fs::is_regular_file(sprites / sprite))
                << rig->file() << ": sprite " << sprite << " is not in assets/sprites";
        }
    }
    // A folder without rigs shows up as skipped, not passed, because nothing was checked. Load
    // failures recorded in the loop still make the test fail.
    if (loaded == 0) GTEST_SKIP() << "assets/rigs holds no rig yet";
}
