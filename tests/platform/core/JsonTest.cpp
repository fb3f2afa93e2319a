/*
 * Checks the JSON helpers that turn a faulty data file into an error a person can act on. Text or
 * a file is parsed first, then the readers fetch single fields, with a JsonContext carrying the
 * file name and the pointer to the current place. Failures arrive as JsonError, which ErrorOf
 * turns into plain text, so most tests compare strings. The remaining tests cover successful
 * reads, fallbacks, and input that is too large, out of range or not valid UTF-8.
 */
#include "platform/core/Json.h"

#include <gtest/gtest.h>

#include <functional>

#include "TestTempFolder.h"

namespace {

using qb::Json;
using qb::JsonContext;
using qb::JsonError;

// Only a label for the messages; no file of this name is opened. Being const, it is shared by the
// tests, and At returns an extended context without changing it.
const JsonContext kFile("levels/level07.json");

// Only JsonError is caught. Any other exception, such as one straight from the JSON library,
// escapes and fails the test, which is how a fault that was not converted shows up.
std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const JsonError& e) {
        return e.what();
    }
    // A read that wrongly succeeds yields this text, so the comparison fails with a readable
    // message.
    return "(no error)";
}

TEST(Json, ReadersNameFilePointerAndExpectation) {
    // Some cases mark limits that are easy to loosen by accident. 1e300 fits a double but not a
    // float, and 3000000000 exceeds the largest 32-bit int, 2147483647. A fallback stands in for a
    // missing field only: a null name and a count of -1 are errors even in the readers that take
    // one.
    struct Case {
        const char* text;
        std::function<void(const Json&)> read;
        const char* expected;
    } cases[] = {
        {R"({"speed": "fast"})", [](const Json& j) { qb::ReadFloat(j, "speed", kFile); },
         R"(levels/level07.json: /speed: expected a number, got "fast")"},
        {R"({})", [](const Json& j) { qb::ReadFloat(j, "speed", kFile); },
         "levels/level07.json: /speed: expected a number, missing"},
        {R"({"speed": 12})", [](const Json& j) { qb::ReadFloat(j, "speed", kFile, 0, 10); },
         "levels/level07.json: /speed: expected a number from 0 to 10, got 12"},
        {R"({"speed": 1e300})", [](const Json& j) { qb::ReadFloat(j, "speed", kFile); },
         "levels/level07.json: /speed: expected a number, got 1e+300"},
        {R"({"count": 2.5})", [](const Json& j) { qb::ReadInt(j, "count", kFile); },
         "levels/level07.json: /count: expected an integer, got 2.5"},
        {R"({"count": 3000000000})", [](const Json& j) { qb::ReadInt(j, "count", kFile); },
         "levels/level07.json: /count: expected an integer, got 3000000000"},
        {R"({"count": -1})", [](const Json& j) { qb::ReadIntOr(j, "count", kFile, 0, 0, 9); },
         "levels/level07.json: /count: expected an integer from 0 to 9, got -1"},
        {R"({"loop": 1})", [](const Json& j) { qb::ReadBool(j, "loop", kFile); },
         "levels/level07.json: /loop: expected true or false, got 1"},
        {R"({"name": null})", [](const Json& j) { qb::ReadStringOr(j, "name", kFile, "x"); },
         "levels/level07.json: /name: expected a string, got null"},
        {R"({"pos": [1]})", [](const Json& j) { qb::ReadVec2(j, "pos", kFile); },
         "levels/level07.json: /pos: expected [x, y], got an array of length 1"},
        {R"({"pos": [1, "a"]})", [](const Json& j) { qb::ReadVec2(j, "pos", kFile); },
         R"(levels/level07.json: /pos/1: expected a number, got "a")"},
        {R"({"tint": "red"})", [](const Json& j) { qb::ReadColor(j, "tint", kFile); },
         R"(levels/level07.json: /tint: expected a colour "#RRGGBB" or "#RRGGBBAA", got "red")"},
        {R"([1, 2])", [](const Json& j) { qb::ReadFloat(j, "speed", kFile); },
         "levels/level07.json: /: expected an object, got an array"},
        // Pointer tokens are escaped, so the pointer finds the value again.
        {R"({"a/b~c": "x"})", [](const Json& j) { qb::ReadInt(j, "a/b~c", kFile); },
         R"(levels/level07.json: /a~1b~0c: expected an integer, got "x")"},
        {R"({"bees": [{"speed": 1}, {"sped": 2}]})",
         [](const Json& j) {
             const auto ctx = kFile.At("bees");
             // The reader is given the context of the parent and adds the key itself; passing ctx
             // here would name the key twice in an error. ctx serves the elements, whose index and
             // field complete the pointer to /bees/1/sped.
             const Json& bees = qb::ReadArray(j, "bees", kFile);
             for (size_t i = 0; i < bees.size(); ++i) {
                 qb::CheckFields(bees[i], ctx.At(i), {"speed", "hive"});
             }
         },
         "levels/level07.json: /bees/1/sped: unknown field 'sped' (allowed: speed, hive)"},
        {R"({"rig": {"bones": {}}})",
         [](const Json& j) {
             const Json& rig = qb::ReadObject(j, "rig", kFile);
             // Going one level down takes both the inner object and the context extended by its
             // key, or the pointer would lack /rig.
             qb::ReadArray(rig, "bones", kFile.At("rig"));
         },
         "levels/level07.json: /rig/bones: expected an array, got an object"},
    };
    for (const Case& c : cases) {
        // The text is parsed under another name, so the file name in each expected message can
        // only come from the context given to the reader.
        const Json j = qb::ParseJson(c.text, "test");
        EXPECT_EQ(ErrorOf([&] { c.read(j); }), c.expected) << c.text;
    }
}

TEST(Json, ReadersReturnValuesAndFallbacks) {
    const Json j = qb::ParseJson(R"({"speed": 2, "hp": 3.0, "loop": false, "name": "Hive",
                                   "pos": [-1.5, 4], "tint": "#FF000080"})",
                                 "test");
    EXPECT_FLOAT_EQ(qb::ReadFloat(j, "speed", kFile, 0, 10), 2.0f);
    EXPECT_EQ(qb::ReadInt(j, "hp", kFile), 3);  // an integral float is an integer
    EXPECT_FALSE(qb::ReadBool(j, "loop", kFile));
    EXPECT_EQ(qb::ReadString(j, "name", kFile), "Hive");
    EXPECT_EQ(qb::ReadVec2(j, "pos", kFile), qb::Vec2(-1.5f, 4.0f));
    const qb::Color tint = qb::ReadColor(j, "tint", kFile);
    EXPECT_FLOAT_EQ(tint.r, 1.0f);
    // The alpha byte 80 is 128 of 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(tint.a, 0.5f, 0.01f);

    EXPECT_FLOAT_EQ(qb::ReadFloatOr(j, "gravity", kFile, 9.8f), 9.8f);
    EXPECT_EQ(qb::ReadVec2Or(j, "offset", kFile, {1, 2}), qb::Vec2(1, 2));
    // The field is present, so its 2 wins over the fallback.
    EXPECT_FLOAT_EQ(qb::ReadFloatOr(j, "speed", kFile, 9.8f), 2.0f);
    // The list says which fields may appear, not which must: "unused" is allowed though the object
    // lacks it.
    EXPECT_NO_THROW(
        qb::CheckFields(j, kFile, {"speed", "hp", "loop", "name", "pos", "tint", "unused"}));
}

TEST(Json, LoadJsonFileNamesTheFileAndThePlaceOfAParseError) {
    qb::test::TempFolder tmp;
    const auto good = tmp.Write("good.json", R"({"a": [1, 2]})");
    EXPECT_EQ(qb::LoadJsonFile(good)["a"][1], 2);

    const auto missing = tmp.Path() / "missing.json";
    // Faults in reaching the file carry no pointer, as there is no place inside the file to name.
    EXPECT_EQ(ErrorOf([&] { qb::LoadJsonFile(missing); }), missing.string() + ": could not open");
    EXPECT_EQ(ErrorOf([&] { qb::LoadJsonFile(tmp.Path()); }),
              tmp.Path().string() + ": is a directory, expected a file");

    struct Case {
        const char* text;
        const char* position;
    } cases[] = {
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", "parse error at line 3, column 7: "},
        {"", "parse error at line 1, column 1: "},
        {"{\"a\": [1, 2,]}", "parse error at line 1, column 13: "},
        {"{\"a\": 1} x", "parse error at line 1, column 10: "},
    };
    for (const Case& c : cases) {
        const auto file = tmp.Write("bad.json", c.text);
        const std::string prefix = file.string() + ": " + c.position;
        const std::string error = ErrorOf([&] { qb::LoadJsonFile(file); });
        // Just the start is compared, because the rest is the library's own description. The next
        // two checks ask that some description follows and that the library's exception tag has
        // been removed from it.
        EXPECT_EQ(error.substr(0, prefix.size()), prefix) << c.text;
        EXPECT_GT(error.size(), prefix.size()) << "no description: " << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
}

// Faults the library reports as other than parse errors, and inputs without end, must
// still become the file's own error rather than end the program.
TEST(Json, OutOfRangeNumbersAndEndlessFilesAreFileErrors) {
    // rfind with position 0 can match at the start only, so a result of 0 means that the message
    // begins with the file name.
    EXPECT_EQ(ErrorOf([] { qb::ParseJson(R"({"x": 1e400})", "big.json"); }).rfind("big.json: ", 0),
              0u);
    EXPECT_NE(ErrorOf([] { qb::ParseJson("[-1e400]", "big.json"); }).find("number overflow"),
              std::string::npos);
    // The device never reaches an end, so the loader has to stop reading at the limit; waiting for
    // the end of the file would hang the test.
    EXPECT_EQ(ErrorOf([] { qb::LoadJsonFile("/dev/zero", "zero"); }),
              "zero: larger than the limit of " + std::to_string(qb::kMaxJsonTextBytes) + " bytes");
    // One byte over the limit. Spaces alone would also be a parse error, so this message shows
    // that the size is checked first.
    EXPECT_EQ(ErrorOf([] { qb::ParseJson(std::string(qb::kMaxJsonTextBytes + 1, ' '), "s"); }),
              "s: larger than the limit of " + std::to_string(qb::kMaxJsonTextBytes) + " bytes");
}

TEST(Json, AStringValueThatIsNotUtf8IsQuotedInTheMessage) {
    // The value is built in memory because the library's parser rejects invalid UTF-8. The byte FF
    // occurs in no UTF-8 text, and the library's dump throws on it by default. The message must
    // show the replacement character U+FFFD instead, which is EF BF BD in UTF-8.
    Json j;
    j["name"] = std::string("bad\xff");
    EXPECT_EQ(ErrorOf([&] { qb::ReadInt(j, "name", kFile); }),
              "levels/level07.json: /name: expected an integer, got \"bad\xEF\xBF\xBD"
              "\"");
}

}  // namespace
