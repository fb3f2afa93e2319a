/*
 * Checks how parsed JSON becomes a sound recipe, without rendering any audio. Recipes go through
 * SoundRecipe::Parse, which reports success as its return value and fills either the recipe or the
 * error message through its reference arguments. Bad recipes are held against their complete
 * messages and a good one field by field, while note names go straight to NoteNumber. The tests
 * share no state, so a new case can be added to a table on its own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/SoundRecipe.h"

namespace {

// The text must be well-formed JSON, as nlohmann::json::parse runs before the recipe parser and
// throws on a syntax error. The fault has to lie in the content.
struct BadRecipe {
    const char* json;
    const char* error;  // everything after "Bad.json: "
};

TEST(SoundRecipe, FaultsNameTheFilePointerAndWhatWasExpected) {
    // The last cases turn on arithmetic. A track of 3 beats cannot fill a loop of 4 a whole number
    // of times. A start at 200 s plus 1 s of duration is already past the 120 s limit, and the
    // reported 201.02 s counts a further 0.02 s after the duration. For the loop, 48 beats at 20
    // beats per minute last 48 * 60 / 20 = 144 s.
    const BadRecipe cases[] = {
        {R"([1, 2])", "/: expected an object"},
        {R"({})", "/voices: expected at least one voice or track"},
        {R"({"channels": 3, "voices": []})", "/channels: expected 1 or 2"},
        {R"({"voices": [{"wave": "sinus", "note": "C5", "duration": 0.1}]})",
         "/voices/0/wave: expected one of sine, square, triangle, saw, noise"},
        {R"({"voices": [{"wave": "sine", "note": "C5"}]})",
         "/voices/0/duration: expected a number from 0.001 to 60"},
        {R"({"voices": [{"wave": "sine", "duration": 0.1}]})",
         "/voices/0/note: expected a pitch: note (like C5) or freq (Hz)"},
        {R"({"voices": [{"wave": "sine", "note": "H5", "duration": 0.1}]})",
         "/voices/0/note: expected a note name like C5 or F#4, or a MIDI number from 0 to 127"},
        {R"({"voices": [{"wave": "sine", "freq": 440, "duration": 0.1, "volume": "loud"}]})",
         "/voices/0/volume: expected a number from 0 to 4"},
        {R"({"voices": [{"wave": "noise", "duration": 0.1, "envelope": {"atack": 0.1}}]})",
         "/voices/0/envelope/atack: expected one of the fields attack, decay, sustain, release"},
        {R"({"voices": [{"wave": "noise", "duration": 0.1, "lowpass": {"to": 300}}]})",
         "/voices/0/lowpass/cutoff: expected a number from 10 to 20000"},
        {R"({"tracks": [{"instrument": {"wave": "sine"}, "notes": ["C5"]}]})",
         "/tempo: expected a tempo in beats per minute for tracks"},
        {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"}, "notes": []}]})",
         "/tracks/0/notes: expected a non-empty array of notes"},
        {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine", "note": "C5"},
             "notes": ["C5"]}]})",
         "/tracks/0/instrument/note: expected one of the fields wave, volume, duty, pan, "
         "detune, seed, envelope, slide, vibrato, tremolo, lowpass, highpass"},
        {R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"}, "notes": [["C5", 0]]}]})",
         "/tracks/0/notes/0/1: expected a length in beats above 0, up to 64"},
        {R"({"tempo": 120, "tracks": [{"kit": {"k": {"wave": "noise", "duration": 0.1}},
             "notes": ["k", "x"]}]})",
         "/tracks/0/notes/1: expected a kit piece (k, or - for a rest)"},
        {R"({"loop": true, "tempo": 120, "beats": 4, "tracks": [
             {"instrument": {"wave": "sine"}, "notes": ["C5", "D5", "E5", "F5"]},
             {"instrument": {"wave": "sine"}, "notes": ["C3", "G3", "C3"]}]})",
         "/tracks/1/notes: expected notes whose length (3 beats) fits the loop of 4 beats a "
         "whole number of times"},
        {R"({"loop": true, "voices": [{"wave": "noise", "duration": 1}]})",
         "/tracks: expected tracks, as a loop is measured in beats"},
        {R"({"voices": [{"wave": "noise", "duration": 1, "start": 200}]})",
         "/: expected a clip of at most 120 s (this one lasts 201.02 s)"},
        {R"({"loop": true, "tempo": 20, "beats": 48, "tracks": [
             {"instrument": {"wave": "sine"}, "notes": ["C5"]}]})",
         "/: expected a clip of at most 120 s (this one lasts 144 s)"},
    };
    for (const BadRecipe& c : cases) {
        qb::SoundRecipe recipe;
        std::string error;
        EXPECT_FALSE(
            qb::SoundRecipe::Parse(nlohmann::json::parse(c.json), "Bad.json", recipe, error))
            << c.json;
        // The whole message is compared, so the lists of allowed fields and waves above must
        // change together with the parser's lists, including their order.
        EXPECT_EQ(error, std::string("Bad.json: ") + c.error) << c.json;
    }
}

TEST(SoundRecipe, ReadsNotesRestsAndKitPiecesWithTheTrackStep) {
    const auto json = nlohmann::json::parse(R"({"tempo": 120, "tracks": [
        {"instrument": {"wave": "square"}, "step": 0.5, "transpose": 12,
         "notes": ["C4", "-", 64, ["G4", 2, 0.5]]},
        {"kit": {"k": {"wave": "sine", "freq": 440, "duration": 0.05},
                 "h": {"wave": "noise", "duration": 0.01}},
         "notes": ["k", "h", "-", "h"]}]})");
    qb::SoundRecipe r;
    std::string error;
    // A failed parse must stop the test here, since the lines below index into the tracks and
    // notes.
    ASSERT_TRUE(qb::SoundRecipe::Parse(json, "Ok.json", r, error)) << error;
    ASSERT_EQ(r.tracks.size(), 2u);
    const qb::TrackSpec& melody = r.tracks[0];
    // Entries without a length of their own take the step, rests included: 0.5 + 0.5 + 0.5, plus
    // the 2 beats G4 states itself, make 3.5.
    EXPECT_DOUBLE_EQ(melody.beats, 3.5);
    EXPECT_FLOAT_EQ(melody.notes[0].midi, 60);
    EXPECT_TRUE(melody.notes[1].rest);
    EXPECT_FLOAT_EQ(melody.notes[2].midi, 64);
    EXPECT_FLOAT_EQ(melody.notes[3].beats, 2);
    EXPECT_FLOAT_EQ(melody.notes[3].velocity, 0.5f);
    // The transposition is stored beside the notes and not added to them: C4 above is still 60,
    // not 72.
    EXPECT_FLOAT_EQ(melody.transpose, 12);
    const qb::TrackSpec& drums = r.tracks[1];
    EXPECT_TRUE(drums.isKit);
    // A kit note holds an index into the kit, so both "h" entries lead to the same piece. The
    // index is resolved through the kit below because the test does not fix the order of the
    // pieces.
    EXPECT_EQ(drums.notes[1].kitPiece, drums.notes[3].kitPiece);
    EXPECT_EQ(drums.kit[size_t(drums.notes[1].kitPiece)].first, "h");
    // A pitch given as a frequency is kept as a MIDI number too: 440 Hz is A4, number 69.
    EXPECT_FLOAT_EQ(drums.kit[size_t(drums.notes[0].kitPiece)].second.midi, 69);
    // Without a step each of the four drum entries lasts one beat. The recipe takes the length of
    // its longer track, 4 beats against 3.5.
    EXPECT_DOUBLE_EQ(r.beats, 4.0);
}

TEST(SoundRecipe, NoteNames) {
    // The number is 12 * (octave + 1) plus the semitone within the octave, so C#5 is 12 * 6 + 1 =
    // 73. A flat may cross into the octave below: Cb4 is 59, the same as B3. A#9 would be 130,
    // above the MIDI limit of 127. Refused names give -1 because 0 is a valid result, that of C-1.
    const std::pair<const char*, int> cases[] = {
        {"A4", 69},  {"C4", 60},  {"C#5", 73}, {"Db5", 73}, {"B3", 59}, {"Cb4", 59},
        {"C-1", 0},  {"G9", 127}, {"H4", -1},  {"c4", -1},  {"C", -1},  {"C10", -1},
        {"A#9", -1}, {"C 4", -1}, {"C#", -1},  {"", -1},
    };
    for (const auto& [name, midi] : cases)
        EXPECT_EQ(qb::SoundRecipe::NoteNumber(name), midi) << name;
}

}  // namespace
