/*
 * Drives tweens frame by frame in a private runtime and checks the values they leave on objects,
 * sprites, images and rect transforms. A test makes its objects, starts tweens on them, advances
 * the runtime and then reads the driven value or counts completion callbacks. Nothing moves
 * between those advances, so each expectation refers to a known number of frames. End values are
 * mostly compared exactly, while values in mid-flight get bounds or a tolerance. The last test
 * needs no runtime and evaluates the easing curves directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/anim/TweenSystem.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace qb;

namespace {

// GoogleTest builds a new fixture for each test, so objects, clock and running tweens do not carry
// over from one test to the next.
class TweenTest : public ::testing::Test {
  protected:
    // Runs after rt is constructed, as members are initialised before the constructor body, and
    // before any test can start a tween.
    TweenTest() { TweenSystem::Install(rt); }
    GameObject* Make(const std::string& name = "icon") { return rt.CreateObject(name); }
    /// Runs 60 fps frames for about that many seconds.
    void Run(float seconds) { rt.RunFrames(static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f))); }
    // Tests use this to show that finished, killed or orphaned tweens are dropped and do not
    // linger in the system.
    size_t Active() { return rt.GetSystem<TweenSystem>()->activeCount(); }
    // The argument is the random seed; a fixed one makes the shakes in these tests the same in
    // every run.
    Runtime rt{11};
};

// One tween, how to read the value it drives, where it starts and where it must end.
struct EndCase {
    const char* label;
    // Also adds the component or sets the start value the case needs, so it has to run before
    // read.
    std::function<Tween(GameObject*)> start;
    // Returns a list even for a single number, so that angles, colours and vectors all go through
    // the same comparison.
    std::function<std::vector<float>(GameObject*)> read;
    std::vector<float> end;
};

std::vector<float> Vec(Vec3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

// Odd durations and overshooting eases make rounding show if an end value is computed
// instead of set.
TEST_F(TweenTest, EveryKindEndsExactlyOnItsEndValue) {
    // At 60 frames per second this is 22.2 frames, so the end falls between two frames and the
    // last step has to land on the end value and not on a sample beside it.
    const float d = 0.37f;
    const std::vector<EndCase> cases = {
        {"punch scale returns to its start",
         [&](GameObject* g) {
             // A start unlike the default scale, so that returning to the start cannot be mistaken
             // for a reset to 1.
             g->transform().SetLocalScale({1.3f, 0.7f, 1});
             return Tween::PunchScale(g, {0.1f, 0.1f, 0.1f}, d, 10, 1);
         },
         [](GameObject* g) { return Vec(g->transform().localScale()); },
         {1.3f, 0.7f, 1}},
        {"shake rotation returns to its start",
         [&](GameObject* g) {
             g->transform().SetLocalRotation(17.3f);
             return Tween::ShakeRotation(g, d, {0, 0, 15}, 10, 90, true);
         },
         [](GameObject* g) { return std::vector<float>{g->transform().localRotation()}; },
         {17.3f}},
        {"move lands on its target",
         [&](GameObject* g) {
             g->transform().SetPosition(Vec3{0.1f, 0.2f, 0});
             // This curve runs past the target before it settles, so a value taken from the curve
             // near the end would differ from the target.
             return Tween::Move(g, {3.3f, -7.1f, 0}, d).SetEase(Ease::OutBack);
         },
         [](GameObject* g) { return Vec(g->transform().position()); },
         {3.3f, -7.1f, 0}},
        {"local move lands on its target",
         [&](GameObject* g) {
             return Tween::MoveLocal(g, {1.7f, 2.9f, 0.5f}, d).SetEase(Ease::OutBounce);
         },
         [](GameObject* g) { return Vec(g->transform().localPosition()); },
         {1.7f, 2.9f, 0.5f}},
        {"anchored move lands on its target",
         [&](GameObject* g) {
             return Tween::MoveAnchored(g->AddComponent<RectTransform>(), {12.5f, -3.3f}, d);
         },
         [](GameObject* g) {
             const Vec2 p = g->GetComponent<RectTransform>()->anchoredPosition;
             return std::vector<float>{p.x, p.y};
         },
         {12.5f, -3.3f}},
        {"scale",
         [&](GameObject* g) {
             return Tween::Scale(g, {0.3f, 0.3f, 1}, d).SetEase(Ease::InOutQuad);
         },
         [](GameObject* g) { return Vec(g->transform().localScale()); },
         {0.3f, 0.3f, 1}},
        {"rotate",
         [&](GameObject* g) { return Tween::Rotate(g, 123.4f, d).SetEase(Ease::Linear); },
         [](GameObject* g) { return std::vector<float>{g->transform().localRotation()}; },
         {123.4f}},
        {"fade a sprite",
         [&](GameObject* g) { return Tween::Fade(g->AddComponent<SpriteRenderer>(), 0.3f, d); },
         [](GameObject* g) {
             return std::vector<float>{g->GetComponent<SpriteRenderer>()->color.a};
         },
         {0.3f}},
        {"fade an image",
         [&](GameObject* g) { return Tween::Fade(g->AddComponent<Image>(), 0, d); },
         [](GameObject* g) { return std::vector<float>{g->GetComponent<Image>()->color.a}; },
         {0}},
        {"fill clamps a target above one",
         [&](GameObject* g) {
             auto* image = g->AddComponent<Image>();
             // Starts below the clamped end of 1, so that the check for movement has a change to
             // see. The target of 1.7 with an overshooting ease would leave the 0 to 1 range on
             // the way if the fill were not clamped.
             image->SetFillAmount(0.2f);
             return Tween::Fill(image, 1.7f, d).SetEase(Ease::OutBack);
         },
         [](GameObject* g) { return std::vector<float>{g->GetComponent<Image>()->fillAmount()}; },
         {1}},
        {"fill clamps a target below zero",
         [&](GameObject* g) { return Tween::Fill(g->AddComponent<Image>(), -0.4f, d); },
         [](GameObject* g) { return std::vector<float>{g->GetComponent<Image>()->fillAmount()}; },
         {0}},
        {"fill to a fraction",
         [&](GameObject* g) { return Tween::Fill(g->AddComponent<Image>(), 5.0f / 30.0f, d); },
         [](GameObject* g) { return std::vector<float>{g->GetComponent<Image>()->fillAmount()}; },
         {5.0f / 30.0f}},
    };
    for (const EndCase& c : cases) {
        GameObject* g = Make();
        Tween t = c.start(g);
        // Read after start, because some cases add the component there and read would find none
        // before it.
        const std::vector<float> before = c.read(g);
        bool moved = false;
        // The limit of 60 frames is one second, well over the 0.37 s duration, so a tween that
        // never ends fails the test instead of hanging it.
        for (int frame = 0; frame < 60 && t.IsActive(); ++frame) {
            rt.RunFrames(1);
            // Punch and shake end where they began, so the end value alone would also pass for a
            // tween that did nothing.
            moved = moved || c.read(g) != before;
            if (t.IsActive()) {
                for (float v : c.read(g)) {
                    // A prefix test on the label: only cases whose label begins with "fill" get
                    // the range check, so renaming such a case would switch the check off.
                    if (std::string(c.label).rfind("fill", 0) == 0) {
                        EXPECT_TRUE(v >= 0 && v <= 1) << c.label << ": fill out of range " << v;
                    }
                }
            }
        }
        EXPECT_FALSE(t.IsActive()) << c.label;
        EXPECT_TRUE(moved) << c.label << ": the value never changed";
        EXPECT_EQ(c.read(g), c.end) << c.label;
    }
}

TEST_F(TweenTest, PunchSwingsByThePunchAndShakeStaysWithinItsStrength) {
    GameObject* gold = Make("gold");
    GameObject* skin = Make("skin");
    Tween::PunchScale(gold, {0.1f, 0.1f, 0.1f}, 0.5f, 10, 1);
    Tween::ShakeRotation(skin, 0.5f, {0, 0, 15}, 10, 90, true);
    // Offsets from the resting scale of 1 and the largest angle in either direction. They are
    // gathered over all frames because the peaks can fall on any of them.
    float most = 0, least = 0, widest = 0;
    // 40 frames are about 0.67 s, enough to cover the whole 0.5 s of both tweens.
    for (int i = 0; i < 40; ++i) {
        rt.RunFrames(1);
        most = std::max(most, gold->transform().localScale().x - 1);
        least = std::min(least, gold->transform().localScale().x - 1);
        widest = std::max(widest, std::abs(skin->transform().localRotation()));
    }
    EXPECT_GT(most, 0.07f);
    // The small allowance is for float rounding when 1 is subtracted from a scale near 1.1.
    EXPECT_LE(most, 0.1f + 1e-6f);
    EXPECT_LT(least, -0.03f) << "elasticity 1 swings back past the start";
    EXPECT_GT(widest, 1.0f);
    EXPECT_LE(widest, 15.0f + 1e-4f);
}

TEST_F(TweenTest, ShakeRepeatsForTheSameSeed) {
    // Each recording gets its own runtime and tween system, so the seed is the only thing that can
    // differ between two runs.
    auto record = [](uint64_t seed) {
        Runtime other(seed);
        TweenSystem::Install(other);
        GameObject* g = other.CreateObject("skin");
        Tween::ShakeRotation(g, 0.5f, {0, 0, 15}, 10, 90, true);
        std::vector<float> angles;
        for (int i = 0; i < 30; ++i) {
            other.RunFrames(1);
            angles.push_back(g->transform().localRotation());
        }
        return angles;
    };
    EXPECT_EQ(record(4), record(4));
    // Needed beside the equality check, which a shake that ignored the seed would pass as well.
    EXPECT_NE(record(4), record(5));
}

TEST_F(TweenTest, OnCompleteFiresExactlyOnceWhateverEndsTheTween) {
    const struct {
        const char* label;
        std::function<void(Tween&, GameObject*)> midway;  // after 0.25 s of a 0.5 s move
        // The total after everything, including the extra Kill(true) at the end of the loop body.
        int calls;
        float x;  // where the object ends up
        // True where the tween was completed and must sit exactly on x. Otherwise x is not used
        // and the object is expected near the halfway point.
        bool exact;
    } cases[] = {
        {"runs to its end", [](Tween&, GameObject*) {}, 1, 4.0f, true},
        {"killed", [](Tween& t, GameObject*) { t.Kill(); }, 0, 0, false},
        {"killed with complete", [](Tween& t, GameObject*) { t.Kill(true); }, 1, 4.0f, true},
        {"killed with complete twice",
         [](Tween& t, GameObject*) {
             t.Kill(true);
             t.Kill(true);
         },
         1, 4.0f, true},
        {"killed through KillAll with complete",
         [](Tween&, GameObject* g) { Tween::KillAll(g, true); }, 1, 4.0f, true},
    };
    for (const auto& c : cases) {
        GameObject* g = Make("mover");
        int calls = 0;
        Tween t =
            Tween::MoveLocal(g, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
        // 15 of the 30 frames, so the linear move from 0 to 4 stands at about 2, the value checked
        // for a plain kill.
        Run(0.25f);
        c.midway(t, g);
        // Runs well past the natural end, so a killed tween that was still moving or calling back
        // would be noticed.
        Run(1.0f);
        t.Kill(true);  // a dead tween ignores this
        EXPECT_EQ(calls, c.calls) << c.label;
        if (c.exact) {
            EXPECT_EQ(g->transform().localPosition().x, c.x) << c.label;
        } else {
            EXPECT_NEAR(g->transform().localPosition().x, 2.0f, 0.1f) << c.label << ": stays put";
        }
        // Frees the object before the next case makes another one with the same name. The tween is
        // already dead by then, so nothing is left to drive it.
        rt.DestroyImmediate(g);
    }
    EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, LoopsDelaysAndZeroLengthTweens) {
    GameObject* yoyo = Make();
    GameObject* restart = Make();
    int yoyoDone = 0;
    // Three yoyo passes of 0.2 s go 0 to 1, 1 to 0 and 0 to 1, so the tween lasts 0.6 s and ends
    // at 1. The callback belongs to the whole tween, not to each pass.
    Tween::MoveLocal(yoyo, {1, 0, 0}, 0.2f).SetLoops(3, LoopType::Yoyo).OnComplete([&] {
        ++yoyoDone;
    });
    Tween::MoveLocal(restart, {1, 0, 0}, 0.2f).SetLoops(2, LoopType::Restart);
    // Halfway through the second pass, which for the yoyo is the way back.
    Run(0.3f);
    EXPECT_LT(yoyo->transform().localPosition().x, 1.0f) << "on its way back";
    Run(0.5f);
    EXPECT_EQ(yoyoDone, 1);
    EXPECT_EQ(yoyo->transform().localPosition().x, 1.0f) << "three passes end at the far side";
    EXPECT_EQ(restart->transform().localPosition().x, 1.0f);

    // The start value is taken when the delay is over, not when the tween is made.
    GameObject* late = Make();
    // The object is moved to 3 after 0.3 s, still inside the delay. At 0.45 s it must be
    // untouched, at 0.55 s it is travelling from 3 towards 5, and by 0.85 s it is past its end at
    // 0.7 s.
    Tween::MoveLocal(late, {5, 0, 0}, 0.2f).SetDelay(0.5f);
    Run(0.3f);
    late->transform().SetLocalPosition({3, 0, 0});
    Run(0.15f);
    EXPECT_EQ(late->transform().localPosition().x, 3.0f) << "still waiting";
    Run(0.1f);
    EXPECT_GT(late->transform().localPosition().x, 3.0f);
    Run(0.3f);
    EXPECT_EQ(late->transform().localPosition().x, 5.0f);

    int delayed = 0;
    // A delay without a target drives no value and serves only as a timer; the checks at 0.25 s
    // and 0.35 s bracket its 0.3 s.
    Tween::Delay(0.3f).OnComplete([&] { ++delayed; });
    Run(0.25f);
    EXPECT_EQ(delayed, 0);
    Run(0.1f);
    EXPECT_EQ(delayed, 1);

    // A zero-length tween completes in the next advance (a bee's first flight of 0 s).
    GameObject* bee = Make();
    int flown = 0;
    Tween::MoveLocal(bee, {-1.8f, 0, 0}, 0).OnComplete([&] { ++flown; });
    // The callback must not fire inside the call that sets it, even with no time to wait; it comes
    // with the next frame.
    EXPECT_EQ(flown, 0);
    rt.RunFrames(1);
    EXPECT_EQ(flown, 1);
    EXPECT_EQ(bee->transform().localPosition().x, -1.8f);
}

TEST_F(TweenTest, TweensOfADestroyedTargetEndSilently) {
    GameObject* coin = Make("coin");
    auto* image = Make("bar")->AddComponent<Image>();
    int calls = 0;
    Tween::Move(coin, {5, 5, 0}, 0.5f).OnComplete([&] { ++calls; });
    Tween::Fill(image, 1, 0.5f).OnComplete([&] { ++calls; });
    // Drives nothing, but is tied to coin, so it must end with that object just like the tweens
    // that move something.
    Tween::Delay(0.5f, coin).OnComplete([&] { ++calls; });
    Run(0.2f);
    // Two ways to lose a target: coin is a whole object given to Destroy, while the image is a
    // component removed at once through the runtime. Both happen at 0.2 s, with every tween still
    // running.
    Destroy(coin);
    rt.DestroyImmediate(image);
    Run(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    GameObject* paused = Make();
    GameObject* unscaled = Make();
    Tween::MoveLocal(paused, {1, 0, 0}, 0.3f);
    Tween::MoveLocal(unscaled, {1, 0, 0}, 0.3f).SetUpdate(true);
    // Set before the first frame, so the scaled tween gets no time at all and can be compared with
    // exactly 0.
    rt.clock().timeScale = 0;
    Run(0.5f);
    EXPECT_EQ(paused->transform().localPosition().x, 0.0f);
    EXPECT_EQ(unscaled->transform().localPosition().x, 1.0f);
}

TEST_F(TweenTest, KillAllStopsOnlyTheTargetsTweens) {
    GameObject* a = Make();
    GameObject* b = Make();
    Tween::MoveLocal(a, {1, 0, 0}, 1);
    Tween::Scale(a, {2, 2, 2}, 1);
    Tween::MoveLocal(b, {1, 0, 0}, 1);
    Run(0.1f);
    // The return value counts the tweens that were stopped, here the move and the scale of a.
    // Passing false leaves a where it was instead of jumping to the end.
    EXPECT_EQ(Tween::KillAll(a, false), 2);
    Run(1.0f);
    EXPECT_LT(a->transform().localPosition().x, 1.0f);
    EXPECT_EQ(b->transform().localPosition().x, 1.0f);
}

// The win panel's idle loop: each punch, when done, starts the next one after a pause.
// Restarting from the callback must never let the scale creep away from where it rests.
TEST_F(TweenTest, PunchRestartedFromItsOwnCallbackNeverDrifts) {
    GameObject* gold = Make("gold");
    // Differs from the default scale of 1, so slipping back to the default would show up as well
    // as gradual drift.
    const Vec3 rest{0.8f, 0.8f, 1};
    gold->transform().SetLocalScale(rest);
    int punches = 0;
    // The lambda captures everything by reference, including punch itself, so these locals must
    // stay alive for as long as frames are run.
    std::function<void()> punch = [&] {
        // Runs at the start and again inside each completion callback, so the scale has to be
        // restored before the callback fires, not after it.
        EXPECT_EQ(gold->transform().localScale(), rest) << "after punch " << punches;
        ++punches;
        Tween::PunchScale(gold, {0.1f, 0.1f, 0.1f}, 0.5f, 10, 1).SetDelay(0.5f).OnComplete(punch);
    };
    punch();
    Run(20.0f);
    // 0.5 s of pause and 0.5 s of punch each; a restart may lose up to a frame.
    EXPECT_GE(punches, 19);
    // The first punch is counted at 0 s and one more after each full second, so 20 s without any
    // loss gives 21.
    EXPECT_LE(punches, 21);
    // Only the latest punch is still alive, so finished ones have not piled up on the object.
    EXPECT_EQ(Tween::KillAll(gold), 1);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enumerators by number up to InOutBounce; a curve placed after it in the enum would
    // not be covered until this bound is changed.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
        // Input past the end is held at 1 and not extrapolated, which matters when a frame steps
        // beyond the duration.
        EXPECT_EQ(Evaluate(ease, 2.0f), 1.0f) << e;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back curves overshoot";
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
}
