/*
 * Plays the states of "pulse.json" on a single object and checks the transform, colour, sprite,
 * events and state after a known number of frames. Make builds the object and returns its animator
 * already in the default state; the tests then switch states with Play and move time on with
 * Frames. One frame is 0.1 s, so frame counts read as tenths of a second. The last test works
 * without an object and only loads controllers from files it writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestData.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

using namespace qb;
using animtest::DataPath;

namespace {

class AnimatorTest : public ::testing::Test {
  protected:
    // An object at x = 10 with a sprite and an animator on "pulse.json".
    template <class Visual>
    Animator* Make() {
        // Visual is the component whose sprite and colour the tracks drive, SpriteRenderer or
        // Image. The controller is set before EndBuild, so the default state is running when Make
        // returns.
        rt.BeginBuild();
        GameObject* go = rt.CreateObject("Badge");
        // A start away from zero shows whether position keys are offsets: a key of 1.6 must give
        // 11.6.
        go->transform().SetLocalPosition({10, 0, 0});
        go->AddComponent<Visual>()->sprite = "t/base.svg";
        auto* a = go->AddComponent<Animator>();
        a->controller = DataPath("pulse.json");
        rt.EndBuild();
        return a;
    }
    void Frames(int n) { rt.RunFrames(n, 10.0f); }
    Runtime rt{5};
};

constexpr float kTol = 1e-4f;

}  // namespace

TEST_F(AnimatorTest, DefaultStateLoopsAndSamplesItsKeys) {
    Animator* a = Make<SpriteRenderer>();
    EXPECT_EQ(a->currentState(), "Idle");
    // The scale climbs by 0.2 a frame to 2.0 at frame 5 and is back at 1.0 at frame 10, where the
    // loop closes. Frame 13 is thus 0.3 s into the second pass: 1 + 3 x 0.2 = 1.6.
    const struct {
        int frames;
        float scale;
    } samples[] = {{1, 1.2f}, {4, 1.8f}, {5, 2.0f}, {10, 1.0f}, {13, 1.6f}};
    int done = 0;
    for (const auto& s : samples) {
        // The table holds running totals, so only the difference is run: from 1 to 4 means three
        // more frames.
        Frames(s.frames - done);
        done = s.frames;
        EXPECT_NEAR(a->transform().localScale().x, s.scale, kTol) << s.frames;
        EXPECT_NEAR(a->transform().localScale().y, s.scale, kTol) << s.frames;
    }
    EXPECT_EQ(a->transform().localScale().z, 1.0f) << "scale keys leave z alone";
}

TEST_F(AnimatorTest, PlayRestoresWhatTheOldStateKeyedAndFollowsNext) {
    Animator* a = Make<SpriteRenderer>();
    auto* sr = a->gameObject().GetComponent<SpriteRenderer>();
    Frames(2);  // Idle has the scale at 1.4
    a->Play("Check");
    EXPECT_EQ(a->transform().localScale(), (Vec3{1, 1, 1})) << "Idle's scale is undone";
    // No frame has run since Play, so the new state's first keys must be applied by Play itself.
    EXPECT_NEAR(sr->color.a, 0.0f, kTol);
    Frames(2);
    EXPECT_NEAR(a->transform().localPosition().x, 11.6f, kTol) << "offset from where it was";
    EXPECT_NEAR(a->transform().localRotation(), 36.0f, kTol);
    EXPECT_NEAR(sr->color.g, 0.0f, kTol);
    Frames(4);  // Check ends at 0.5 s and hands over to Idle, which is 0.1 s in
    EXPECT_EQ(a->currentState(), "Idle");
    // Compared exactly, because the old value is put back and not interpolated.
    EXPECT_EQ(a->transform().localPosition().x, 10.0f);
    EXPECT_EQ(a->transform().localRotation(), 0.0f);
    EXPECT_EQ(sr->color, Color::White());
    EXPECT_NEAR(a->transform().localScale().x, 1.2f, kTol);
}

TEST_F(AnimatorTest, EventsFireOncePerPassIncludingAStatesLastMoment) {
    Animator* a = Make<SpriteRenderer>();
    std::vector<std::string> heard;
    a->AddEventListener([&heard](const std::string& name) { heard.push_back(name); });
    // The third tick comes from the pass that is only half done, so the event lies in the first
    // half of Idle.
    Frames(25);  // 10 frames per second: Idle loops 2.5 times
    EXPECT_EQ(heard, (std::vector<std::string>{"tick", "tick", "tick"}));
    heard.clear();
    a->Play("Check");
    // The fifth frame lands exactly on Check's end: "done" must still fire although the same frame
    // hands over to Idle.
    Frames(5);  // 0 and 0.5 s of Check, then Idle from its start
    EXPECT_EQ(heard, (std::vector<std::string>{"go", "done"}));
    Frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"go", "done", "tick"}));
}

TEST_F(AnimatorTest, UnknownStateLogsAndKeepsTheCurrentOne) {
    Animator* a = Make<SpriteRenderer>();
    Frames(3);
    a->Play("Chek");
    // The logged path starts at tests, without the source folder that DataPath puts in front.
    EXPECT_TRUE(
        rt.log().Contains("Animator state not found: Chek (tests/platform/anim/data/pulse.json)"));
    EXPECT_EQ(a->currentState(), "Idle");
    // Three frames make 0.3 s; a restart would have set this back to 0.
    EXPECT_NEAR(a->stateTime(), 0.3f, kTol) << "not restarted";
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndResumes) {
    Animator* a = Make<SpriteRenderer>();
    Frames(2);
    a->SetEnabled(false);
    // Time must stand still while disabled: the next frame after enabling gives 1.6, the value at
    // 0.3 s, as if these five had not run.
    Frames(5);
    EXPECT_NEAR(a->transform().localScale().x, 1.4f, kTol);
    a->SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(a->transform().localScale().x, 1.6f, kTol);
}

TEST_F(AnimatorTest, SpriteSwapAndFadeOnAnImageHoldTheLastFrame) {
    Animator* a = Make<Image>();
    auto* image = a->gameObject().GetComponent<Image>();
    a->Play("Swap");
    EXPECT_EQ(image->sprite, "t/on.svg");
    Frames(5);
    EXPECT_EQ(image->sprite, "t/off.svg");
    EXPECT_NEAR(image->color.a, 0.5f, kTol);
    // 1.5 s in all, past the end of Swap. It neither loops nor hands over, so it stays the current
    // state with its last values.
    Frames(10);
    EXPECT_TRUE(a->finished());
    EXPECT_EQ(a->currentState(), "Swap");
    EXPECT_EQ(image->color.a, 0.0f);
    // Leaving Swap undoes what it keyed: the sprite set in Make and full alpha return.
    a->Play("Idle");
    EXPECT_EQ(image->sprite, "t/base.svg") << "the sprite from before Swap comes back";
    EXPECT_EQ(image->color.a, 1.0f);
}

TEST_F(AnimatorTest, MalformedControllersNameFileAndPointer) {
    // Each text breaks one rule, and the message must point to the exact spot:
    // /states/A/tracks/0/keys/1/0 is the time of the second key in the first track, 0.5 after a
    // key at 1.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"states": {"A": {"tracks": [{"property": "spin", "keys": [[0, 1]]}]}}})",
         "/states/A/tracks/0/property: expected one of x, y, rotation, scaleX, scaleY, scale, "
         "alpha, color, sprite, got 'spin'"},
        {R"({"states": {"A": {"next": "B"}}})",
         "/states/A/next: expected the name of a state, got 'B'"},
        {R"({"defaultState": "B", "states": {"A": {}}})",
         "/defaultState: expected the name of a state, got 'B'"},
        {R"({"states": {"A": {"tracks": [{"property": "color", "keys": [[0, "red"]]}]}}})",
         "/states/A/tracks/0/keys/0/1: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got 'red'"},
        {R"({"states": {"A": {"tracks": [{"property": "x", "keys": [[1, 0], [0.5, 1]]}]}}})",
         "/states/A/tracks/0/keys/1/0: expected a time of 0 s or more, not before the previous "
         "key, got 0.5"},
        {R"({"states": {"A": {"duration": 0.2, "tracks": [{"property": "x", "keys": [[0.5, 1]]}]}}})",
         "/states/A/duration: expected a duration no shorter than the last key (0.5), got 0.2"},
        {R"({"states": {"A": {"looping": true}}})",
         "/states/A/looping: expected one of the fields duration, loop, next, tracks, events, "
         "got 'looping'"},
        {R"({"states": {"A": {"events": [[0.5, "a"], [0.2, "b"]]}}})",
         "/states/A/events/1/0: expected a time of 0 or more, not before the previous event's, "
         "got 0.2"},
    };
    const auto dir = animtest::ScratchFolder("animerr");
    int i = 0;
    for (const auto& c : cases) {
        // A file of its own for each case, since the error starts with the file's path.
        const auto file = dir / ("c" + std::to_string(i++) + ".json");
        animtest::WriteFile(file, c.text);
        std::string error;
        // A failed load returns null and leaves the reason in error.
        EXPECT_EQ(AnimatorController::TryLoad(file.string(), error), nullptr) << c.text;
        EXPECT_EQ(error, file.string() + ": " + c.message);
    }
}
