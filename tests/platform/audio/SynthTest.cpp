#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "TestTempFolder.h"
#include "platform/audio/Synth.h"

namespace {

using qb::test::TempFolder;

qb::AudioClip Render(const char* json) {
    std::string error;
    std::optional<qb::AudioClip> clip =
        qb::Synth::FromJson(nlohmann::json::parse(json), "Test", "Test.json", error);
    EXPECT_TRUE(clip.has_value()) << error;
    return clip ? *clip : qb::AudioClip();
}

// Rising zero crossings per second of channel 0 over [from, to) seconds.
double MeasuredHz(const qb::AudioClip& clip, double from, double to) {
    const auto& s = clip.Samples();
    const int ch = clip.Channels();
    const size_t a = size_t(from * clip.SampleRate());
    const size_t b = size_t(to * clip.SampleRate());
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        crossings += s[(i - 1) * ch] < 0 && s[i * ch] >= 0;
    return crossings / (to - from);
}

TEST(Synth, PlaysThePitchItIsGiven) {
    struct Case {
        const char* json;
        double from, to, hz;
    } cases[] = {
        {R"({"voices": [{"wave": "sine", "note": "A4", "duration": 1}]})", 0, 1, 440},
        {R"({"voices": [{"wave": "sine", "note": 60, "duration": 1}]})", 0, 1, 261.6},
        {R"({"voices": [{"wave": "saw", "freq": 300, "duration": 1, "detune": 1200}]})", 0, 1, 600},
        {R"({"voices": [{"wave": "square", "note": "A3", "duration": 1, "duty": 0.3}]})", 0, 1,
         220},
        // After a slide of an octave the pitch holds at the target.
        {R"({"voices": [{"wave": "triangle", "freq": 200, "duration": 1,
             "slide": {"semitones": 12, "time": 0.2}}]})",
         0.3, 1, 400},
        // Tracks: the second note (one beat in, at 60 bpm) is transposed like the first.
        {R"({"tempo": 60, "tracks": [{"instrument": {"wave": "sine"}, "gate": 1,
             "transpose": -12, "notes": ["A5", "E6"]}]})",
         1.1, 1.9, 659.3},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MeasuredHz(Render(c.json), c.from, c.to), c.hz, c.hz * 0.02) << c.json;
    }
}

TEST(Synth, SameRecipeGivesSameSamplesAndSeedsVaryTheNoise) {
    const char* recipe = R"({"voices": [
        {"wave": "noise", "duration": 0.2, "lowpass": {"cutoff": 4000, "to": 500}},
        {"wave": "saw", "note": "C4", "duration": 0.2, "vibrato": {"rate": 6, "depth": 0.5}}]})";
    const qb::AudioClip a = Render(recipe);
    const qb::AudioClip b = Render(recipe);
    EXPECT_EQ(a.Samples(), b.Samples());
    EXPECT_NE(a.Id(), b.Id());

    const qb::AudioClip seeded =
        Render(R"({"voices": [{"wave": "noise", "duration": 0.2, "seed": 7}]})");
    const qb::AudioClip reseeded =
        Render(R"({"voices": [{"wave": "noise", "duration": 0.2, "seed": 8}]})");
    EXPECT_NE(seeded.Samples(), reseeded.Samples());
}

TEST(Synth, LayersSetTheLengthAndThePeakIsScaledWithoutClipping) {
    // Three loud layers would sum far past full scale; the clip is scaled to the peak asked.
    const qb::AudioClip clip = Render(R"({"peak": -6, "voices": [
        {"wave": "square", "freq": 220, "duration": 0.3, "volume": 4},
        {"wave": "square", "freq": 220, "duration": 0.3, "volume": 4},
        {"wave": "sine", "freq": 880, "start": 0.5, "duration": 0.2, "volume": 4,
         "envelope": {"release": 0.1}}]})");
    EXPECT_NEAR(clip.Seconds(), 0.8, 0.001);
    EXPECT_NEAR(clip.PeakDb(), -6.0, 0.05);
    // Before the third layer starts there is a gap of silence.
    EXPECT_EQ(clip.Samples()[size_t(0.45 * clip.SampleRate())], 0);
    // Envelopes open and close the clip at silence, so it starts and stops without a click.
    EXPECT_EQ(clip.Samples().front(), 0);
    EXPECT_LT(std::abs(clip.Samples().back()), 100);
}

TEST(Synth, PanningPlacesAVoiceInOneChannel) {
    const qb::AudioClip clip = Render(R"({"channels": 2, "voices": [
        {"wave": "sine", "freq": 440, "duration": 0.2, "pan": -1},
        {"wave": "sine", "freq": 660, "duration": 0.2, "pan": 1, "start": 0.3}]})");
    ASSERT_EQ(clip.Channels(), 2);
    double left = 0, right = 0;
    for (size_t f = 0; f < size_t(0.25 * clip.SampleRate()); ++f) {
        left += std::abs(clip.Samples()[2 * f]);
        right += std::abs(clip.Samples()[2 * f + 1]);
    }
    EXPECT_GT(left, 1000.0 * std::max(right, 1.0));
    EXPECT_NEAR(MeasuredHz(clip, 0.0, 0.2), 440, 10);
}

TEST(Synth, LoopsWrapTheirTailsAndRepeatShortTracks) {
    // Four beats at 120 bpm: two seconds. The last note is held past the end, and the
    // one-beat drum track must sound in every beat.
    const qb::AudioClip clip = Render(R"({"loop": true, "tempo": 120, "beats": 4, "tracks": [
        {"instrument": {"wave": "sine", "envelope": {"release": 0.3}}, "gate": 1,
         "notes": [["-", 3], ["A4", 1]]},
        {"kit": {"k": {"wave": "noise", "duration": 0.05}}, "notes": [["k", 0.25], ["-", 0.75]]}]})");
    ASSERT_EQ(clip.Frames(), size_t(2 * qb::AudioClip::kSampleRate));
    const auto& s = clip.Samples();
    // The A4 release rings on at the start of the loop (between the drum hits).
    EXPECT_NEAR(MeasuredHz(clip, 0.08, 0.2), 440, 20);
    for (int beat = 0; beat < 4; ++beat) {
        int peak = 0;
        for (size_t i = 0; i < 2000; ++i)
            peak = std::max(peak, std::abs(int(s[beat * 22050 + i])));
        EXPECT_GT(peak, 3000) << "beat " << beat;
    }
    // The join is as smooth as the sine beside it.
    EXPECT_LT(std::abs(s.back() - s.front()), 1000);
}

TEST(Synth, LoadFileNamesTheClipAfterTheFileAndReportsBadJson) {
    const TempFolder dir;
    const auto good =
        dir.Write("Proud laugh-full.json",
                  R"({"voices": [{"wave": "sine", "note": "C5", "duration": 0.05}]})");
    const auto bad = dir.Write("Broken.json", R"({"voices": [)");

    std::string error;
    std::optional<qb::AudioClip> clip = qb::Synth::LoadFile(good, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "Proud laugh-full");

    EXPECT_FALSE(qb::Synth::LoadFile(bad, error));
    EXPECT_EQ(error.rfind(bad.string() + ": /: expected valid JSON (", 0), 0u) << error;
    EXPECT_FALSE(qb::Synth::LoadFile(dir.Path() / "Missing.json", error));
    EXPECT_EQ(error, (dir.Path() / "Missing.json").string() + ": cannot be read");
}

}  // namespace
