/*
 * Checks the two text inputs that drive a run from outside: JSON input scripts and command-line
 * flags. A script is parsed once and then applied frame by frame to an Input, which the tests
 * query as a game would. Conversions between world and screen are passed in as small lambdas, so
 * expected positions can be worked out by hand. Both parsers return an empty result on failure and
 * put the reason in a string, which the tables of bad input search for the telling part.
 */
#include <gtest/gtest.h>

#include "platform/app/InputScript.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Input.h"

using namespace qb;

TEST(InputScript, MalformedScriptsNameTheFieldAndWhatWasExpected) {
    // Several cases sit at numeric edges. 1e400 does not fit a double and fails as JSON, while
    // 1e20 parses and is stopped by the coordinate range. A two-point stroke from frame 99999999
    // with step 600 would reach its second point at 100000599, past the last frame allowed. The
    // step 4294967297 is 2^32 + 1, which would become a valid 1 if it were cut to 32 bits before
    // the range check.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[1,2]", "x.json: /: expected an object with an \"events\" array"},
        {R"({"events":[{"pointer":"down","world":[0,0]}]})", "/events/0/frame: expected"},
        {R"({"events":[{"frame":1,"pointer":"hover","world":[0,0]}]})",
         "/events/0/pointer: expected one of"},
        {R"({"events":[{"frame":1,"pointer":"down"}]})",
         "/events/0: expected a \"world\" or \"screen\""},
        {R"({"events":[{"frame":1,"pointer":"move","world":[0]}]})",
         "/events/0/world: expected an array of two numbers"},
        {R"({"events":[{"frame":1,"key":"A","state":"sideways"}]})", "/events/0/state"},
        {R"({"events":[{"frame":1,"tap":"b","colour":1}]})",
         "/events/0/colour: expected no such field"},
        {R"({"events":[{"frame":1,"stroke":[[0,0],[1,"x"]]}]})", "/events/0/stroke/1: expected"},
        {"{\"events\":[", "x.json: not valid JSON"},
        {R"({"events":[{"frame":1,"pointer":"down","world":[1e400,0]}]})",
         "x.json: not valid JSON: parse error: "},
        {R"({"events":[{"frame":1,"pointer":"down","world":[1e20,0]}]})",
         "/events/0/world: expected coordinates from -10000 to 10000"},
        {R"({"events":[{"frame":1,"pointer":"down","screen":[1e30,0]}]})",
         "/events/0/screen: expected coordinates from -100000 to 100000"},
        {R"({"events":[{"frame":99999999,"stroke":[[0,0],[1,0]],"step":600}]})",
         "/events/0/stroke: expected a stroke that ends by frame 100000000"},
        {R"({"events":[{"frame":1,"stroke":[[0,0]],"step":4294967297}]})",
         "/events/0/step: expected frames per point from 1 to 600"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "x.json", error)) << c.text;
        // Only a part of the message is searched for, so the wording around it may change without
        // touching the table.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(InputScript, FeedsEventsOfAFrameInOrderAndExpandsStrokes) {
    std::string error;
    // The stroke for frame 5 is listed before the events of frame 1, so the result must not depend
    // on the file being sorted by frame.
    auto script = InputScript::Parse(
        R"({"events":[{"frame":5,"stroke":[[0,0],[1,0],[2,0]],"step":2},
                      {"frame":1,"screen":[540,960],"pointer":"move"},
                      {"frame":1,"key":"LeftShift"}]})",
        "s.json", error);
    ASSERT_TRUE(script) << error;
    Input input;
    // 100 pixels per world unit, so the stroke's last point (2, 0) lands on pixel (200, 0).
    auto toScreen = [](Vec2 w) { return Vec2{w.x * 100, w.y * 100}; };
    script->Apply(1, input, {540, 960}, toScreen, nullptr);
    // The screen here is half the reference size in both directions, so (540, 960) becomes (270,
    // 480).
    EXPECT_EQ(input.pointerPosition(), (Vec2{270, 480})) << "screen positions scale from 1080x1920";
    EXPECT_TRUE(input.GetKey("LeftShift"));
    std::vector<int> downFrames, upFrames;
    for (int f = 2; f <= 12; ++f) {
        // BeginFrame has to come before Apply: it ends the previous frame's press and release, so
        // each is seen on one frame only. The loop runs one frame past the release to catch a
        // repeat.
        input.BeginFrame();
        script->Apply(f, input, {540, 960}, toScreen, nullptr);
        if (input.GetPointerDown()) downFrames.push_back(f);
        if (input.GetPointerUp()) upFrames.push_back(f);
        // With step 2 the three points fall on frames 5, 7 and 9. The release follows one step
        // after the last point, on frame 11, which is also the script's last frame.
        if (f == 9) {
            EXPECT_EQ(input.pointerPosition(), (Vec2{200, 0}));
        }
    }
    EXPECT_EQ(downFrames, std::vector<int>{5});
    EXPECT_EQ(upFrames, std::vector<int>{11});
    EXPECT_EQ(script->lastFrame(), 11);
}

// A world position reaches the game as a pixel and, exactly, as the world point the
// conversion gives; a screen position is known in pixels only, and a release without a
// position keeps the world point of the press.
TEST(InputScript, WorldPositionsKeepTheirExactWorldPoint) {
    std::string error;
    auto script = InputScript::Parse(
        R"({"events":[{"frame":1,"screen":[540,960],"pointer":"move"},
                      {"frame":2,"world":[1.25,-3],"pointer":"down"},
                      {"frame":3,"pointer":"up"}]})",
        "s.json", error);
    ASSERT_TRUE(script) << error;
    Input input;
    auto toScreen = [](Vec2 w) { return Vec2{w.x * 100, w.y * 100}; };
    // The shift of 0.5 makes this differ from the inverse of toScreen. A world point worked back
    // from pixel 125 would give x = 1.25, while the expected 1.75 shows that the script's own
    // position went through toWorld.
    auto toWorld = [](Vec2 w) { return Vec2{w.x + 0.5f, w.y}; };
    script->Apply(1, input, {1080, 1920}, toScreen, nullptr, toWorld);
    // A pointer placed by screen position has no world point at all, rather than one at the
    // origin.
    EXPECT_FALSE(input.pointerWorld());
    script->Apply(2, input, {1080, 1920}, toScreen, nullptr, toWorld);
    EXPECT_EQ(input.pointerPosition(), (Vec2{125, -300}));
    EXPECT_EQ(input.pointerWorld(), (Vec2{1.75f, -3}));
    input.BeginFrame();
    script->Apply(3, input, {1080, 1920}, toScreen, nullptr, toWorld);
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_EQ(input.pointerWorld(), (Vec2{1.75f, -3}));
}

// Before its first event a scripted pointer rests at the corner of the 9:16 area in the
// middle of the screen, which the view is fitted around.
TEST(InputScript, RestsAtTheCornerOfTheReferenceArea) {
    // The corner is half of what the screen has beyond the largest 9:16 area inside it. At
    // 1080x2400 the area is 1920 high, leaving (2400 - 1920) / 2 = 240 above. At 1536x2048 it is
    // 2048 * 9 / 16 = 1152 wide, leaving (1536 - 1152) / 2 = 192 at the left.
    const struct {
        Vec2 screen, corner;
    } cases[] = {
        {{1080, 1920}, {0, 0}},
        {{1080, 2400}, {0, 240}},  // taller: below the extra height
        {{1536, 2048}, {192, 0}},  // wider: right of the extra width
        {{540, 960}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputScript::RestingPointer(c.screen), c.corner)
            << c.screen.x << "x" << c.screen.y;
}

TEST(LaunchOptions, RejectsUnknownFlagsAndBadValues) {
    // The arguments start with the first flag, without the program name.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown flag '--bogus'"},
        {{"--frames"}, "--frames: expected a value"},
        {{"--frames", "ten"}, "--frames: expected an integer"},
        {{"--frames", "0"}, "--frames: expected an integer from 1"},
        {{"--size", "100"}, "--size: expected WIDTHxHEIGHT"},
        {{"--safe-area", "1,2,3"}, "--safe-area: expected four"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseLaunchOptions(c.args, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    auto ok = ParseLaunchOptions(
        {"--headless", "--watch", "A", "--watch", "B", "--seed", "9", "--safe-area", "0,40,0,20"},
        error);
    ASSERT_TRUE(ok) << error;
    EXPECT_TRUE(ok->headless);
    // A repeated --watch adds to the list in the order given instead of replacing the earlier
    // value.
    EXPECT_EQ(ok->watch, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ok->seed, 9u);
    EXPECT_EQ(ok->safeInsets[1], 40);
}
