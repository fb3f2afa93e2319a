// Share codes: every built-in level comes back as the same file, an editor-sized level
// stays short, and damaged or hostile codes are refused with a sentence that says why.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/core/Deflate.h"
#include "platform/core/Json.h"
#include "share/ShareCode.h"
#include "share/ShareDictionary.h"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(QB_SOURCE_DIR) / "assets/levels";

qb::Json BuiltInLevel(int n) {
    return qb::LoadJsonFile(kLevels / ("level" + std::to_string(n) + ".json"));
}

// Uses the same dictionary as the codes themselves, so text packed here unpacks in Decode and a
// framed case reaches the check it is meant for.
std::string Packed(std::string_view text) {
    return qb::DeflateRaw(text, ShareDictionary());
}

// A level as a level editor would save it: a hive, a dog spot and 28 more pieces placed
// from a palette on the half-unit grid, turned in 15 degree steps, no comments.
qb::Json EditorLevel() {
    qb::Json children = qb::Json::array();
    children.push_back({{"name", "Hive1"}, {"template", "Hive"}, {"position", {-2, 4}}});
    children.push_back({{"name", "DogSpot1"}, {"template", "DogSpot"}, {"position", {1.5, -4}}});
    const char* kinds[] = {"wood_2x1", "wood_4x1", "metal_8x1", "ground_8x1"};
    // Same order as `kinds`, as `kind` indexes both. The values are halved below, so wood_4x1 is
    // written as [2, 0.5].
    const double sizes[][2] = {{2, 1}, {4, 1}, {8, 1}, {8, 1}};
    for (int i = 0; i < 28; ++i) {
        const int kind = i % 4;
        const qb::Json size = {sizes[kind][0] * 0.5, sizes[kind][1] * 0.5};
        // 7 and 13 share no factor, nor do 5 and 19, so the pieces spread out: x takes 13 values
        // from -3 to 3 and y takes 19 from -5 to 4. For i = 1 the piece stands at (0.5, -2.5).
        qb::Json piece = {{"name", "Piece" + std::to_string(i + 1)},
                          {"position", {-3 + 0.5 * ((i * 7) % 13), -5 + 0.5 * ((i * 5) % 19)}},
                          {"components",
                           {{{"type", "SpriteRenderer"},
                             {"sprite", std::string("blocks/") + kinds[kind] + ".svg"},
                             {"size", size}},
                            {{"type", "BoxCollider2D"}, {"size", size}}}}};
        if (i % 3 == 0) piece["rotation"] = 15 * (i % 7);
        // The piece is replaced whole, so a rotation set just above is lost, as for i = 15. Six of
        // the 28 end up as template pieces.
        if (i % 5 == 0)
            piece = {{"name", "Wood" + std::to_string(i)},
                     {"template", "Wood2x1"},
                     {"position", {-2.5 + 0.5 * (i % 9), 1.5}}};
        children.push_back(piece);
    }
    // The refs name the first two children, so these names must match the ones pushed above.
    return {{"description", "made in the editor"},
            {"layout",
             {{"components",
               {{{"type", "MapController"},
                 {"beeBoxes", {{{"ref", "Hive1"}}}},
                 {"dogs", {{{"ref", "DogSpot1"}}}},
                 {"numberOfBees", 6},
                 {"_timePlay", 7},
                 {"_maxLength", 14},
                 {"_length2Star", 9},
                 {"_length3Star", 6}}}},
              {"children", children}}}};
}

}  // namespace

TEST(ShareCode, EveryBuiltInLevelComesBackAsTheSameFile) {
    // Levels are numbered from 1 and the first missing file ends the loop, so a new level is
    // covered once its number follows on from the last.
    for (int n = 1; std::filesystem::exists(kLevels / ("level" + std::to_string(n) + ".json"));
         ++n) {
        const qb::Json level = BuiltInLevel(n);
        const std::string code = ShareCode::Encode(level);
        std::string error;
        const auto back = ShareCode::Decode(code, error);
        ASSERT_TRUE(back) << "level " << n << ": " << error;
        EXPECT_EQ(*back, level) << "level " << n;
        EXPECT_EQ(ShareCode::CanonicalText(*back), ShareCode::CanonicalText(level));
        // Encoding is repeatable: the decoded level gives the very same code, not just one that
        // decodes alike.
        EXPECT_EQ(ShareCode::Encode(*back), code) << "level " << n;
        // Only the URL-safe alphabet after the prefix.
        EXPECT_EQ(code.rfind("QB1", 0), 0u);
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789-_"),
                  std::string::npos);
    }
}

TEST(ShareCode, ThirtyPiecesFromTheEditorStayUnderSixHundredCharacters) {
    const qb::Json level = EditorLevel();
    ASSERT_EQ(level["layout"]["children"].size(), 30u);
    const std::string code = ShareCode::Encode(level);
    // Puts the actual length into the test report, so growth can be seen before the limit is
    // reached.
    RecordProperty("characters", static_cast<int>(code.size()));
    EXPECT_LT(code.size(), 600u) << code;
    std::string error;
    EXPECT_EQ(ShareCode::Decode(code, error), level) << error;
}

TEST(ShareCode, PastedCodesMayCarryBlanksAndLineBreaks) {
    const std::string code = ShareCode::Encode(BuiltInLevel(2));
    // One break falls inside the code, after character 40, so blanks must be dropped throughout
    // and not just trimmed at the ends.
    std::string pasted = "  " + code.substr(0, 40) + "\r\n" + code.substr(40) + " \n";
    std::string error;
    EXPECT_EQ(ShareCode::Decode(pasted, error), BuiltInLevel(2)) << error;
}

TEST(ShareCode, DamagedForeignAndHostileCodesAreRefusedWithAReason) {
    const std::string good = ShareCode::Encode(BuiltInLevel(4));
    std::string changed = good;
    // Picks another letter of the same alphabet that is sure to differ, past the three-character
    // prefix. So the checksum has to catch it, not the check for stray characters.
    changed[20] = changed[20] == 'A' ? 'B' : 'A';
    // 1,048,576 characters that pack very small. They are declared as 60000 below, so the mismatch
    // shows only while unpacking.
    const std::string zeros(1 << 20, '0');
    const std::string deep = std::string(1000, '[') + std::string(1000, ']');
    const std::string array = "[1,2,3]";
    struct Case {
        const char* what;
        std::string code;
        const char* says;
    };
    // Each framed case has to get past the checks that come before the one it names: the nested
    // text and the array declare their true sizes, while {} declared as 500 unpacks to 2. The
    // stray % goes in after 12 characters, so it is the 13th, counting from one. 3000000000 fits
    // an unsigned 32-bit number but not a signed one.
    const Case cases[] = {
        {"nothing pasted", " \n ", "Paste a level code first"},
        {"a link", "https://example.org/level", "not a Quellbrook level code"},
        {"another game's code", "XY1AAAAAAAAAA", "not a Quellbrook level code"},
        {"a newer version", "QB2" + good.substr(3), "version 2"},
        {"a stray character", good.substr(0, 12) + "%" + good.substr(12), "'%' at position 13"},
        {"cut short", good.substr(0, good.size() - 9), "checksum does not match"},
        {"only a prefix", "QB1AAA", "cut short"},
        {"one character changed", changed, "checksum does not match"},
        {"a huge declared size", ShareCode::Frame(3'000'000'000u, Packed("{}")),
         "declares a level of 3000000000 bytes"},
        {"a decompression bomb", ShareCode::Frame(60'000, Packed(zeros)),
         "unpacks to more than 60000 bytes"},
        {"less than declared", ShareCode::Frame(500, Packed("{}")),
         "unpacks to 2 bytes, not the 500"},
        {"not deflate data", ShareCode::Frame(10, std::string("\xff\xfe\xfd\xfc\xfb", 5)),
         "does not unpack"},
        {"deep nesting", ShareCode::Frame(deep.size(), Packed(deep)), "nests more than 160"},
        {"not JSON", ShareCode::Frame(9, Packed("not json!")), "share code: parse error"},
        {"not a level file", ShareCode::Frame(array.size(), Packed(array)),
         "expected a level file (an object), got an array"},
        {"far too long", "QB1" + std::string(40'000, 'A'), "far too long"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto level = ShareCode::Decode(c.code, error);
        EXPECT_FALSE(level) << c.what;
        // A refusal for the wrong reason fails here, though it would pass the line above.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}
