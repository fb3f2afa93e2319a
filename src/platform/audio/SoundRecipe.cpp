/*
 * Turns a JSON sound recipe into a checked SoundRecipe, or into one error line that says where the
 * fault is and what was expected. Parse calls ParseRecipe, which descends through tracks, voices,
 * notes, filters and modulations, carrying a JSON pointer along with each value. The first fault
 * throws a RecipeFault from whatever depth it occurs, and Parse turns it into text. Checks that
 * span several fields, such as loop fit and total length, come last because they need the parsed
 * parts.
 */
#include "platform/audio/SoundRecipe.h"

#include <cmath>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

namespace qb {

namespace {

using Json = nlohmann::json;

// Thrown by Fail and caught in Parse. It has no base class, so a handler for standard exceptions
// would not catch it.
struct RecipeFault {
    std::string pointer;
    std::string expected;
};

// Never returns, which lets the parsers end in a call to it without a return value. The root's
// pointer is empty and is shown as "/".
[[noreturn]] void Fail(const std::string& pointer, const std::string& expected) {
    throw RecipeFault{pointer.empty() ? "/" : pointer, expected};
}

// Escapes the key as JSON Pointer requires, so a slash inside a key is not read as a level: "a/b"
// under "/kit" gives "/kit/a~1b". Working character by character keeps the added tildes from being
// escaped again.
std::string Child(const std::string& pointer, const std::string& key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return pointer + "/" + escaped;
}

std::string Child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

std::string Join(std::initializer_list<const char*> words) {
    std::string out;
    for (const char* w : words) {
        if (!out.empty()) out += ", ";
        out += w;
    }
    return out;
}

// Streams print the short form, so messages say 0.1 and 20 where std::to_string would give
// 0.100000 and 20.000000.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A JSON object seen through its pointer; every read checks the type and range, and
// CheckKeys() rejects fields the format does not know (usually typing errors).
class Node {
  public:
    // Keeps a reference to the JSON value, not a copy, so the document must outlive the node.
    // Since the type is checked here, the other methods can rely on having an object.
    Node(const Json& json, std::string pointer) : json_(json), pointer_(std::move(pointer)) {
        if (!json_.is_object()) Fail(pointer_, "an object");
    }

    // Stops at the first unknown field and lists the accepted ones. Each parser must name here
    // every field it reads, or recipes using that field are refused.
    void CheckKeys(std::initializer_list<const char*> known) const {
        for (auto it = json_.begin(); it != json_.end(); ++it) {
            bool found = false;
            for (const char* k : known)
                found = found || it.key() == k;
            if (!found) Fail(Child(pointer_, it.key()), "one of the fields " + Join(known));
        }
    }

    bool Has(const char* key) const { return json_.contains(key); }
    const Json& At(const char* key) const { return json_.at(key); }
    std::string PointerOf(const char* key) const { return Child(pointer_, key); }
    const std::string& Pointer() const { return pointer_; }

    // The range is inclusive and tested in double, before narrowing to float. The fallback is
    // returned unchecked, so a caller may pass one outside the range, as ParseRecipe does with a
    // tempo of 0.
    float Number(const char* key, double min, double max, float fallback) const {
        if (!Has(key)) return fallback;
        const Json& v = At(key);
        if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
            Fail(PointerOf(key), "a number from " + Num(min) + " to " + Num(max));
        }
        return v.get<float>();
    }

    float RequiredNumber(const char* key, double min, double max) const {
        if (!Has(key)) Fail(PointerOf(key), "a number from " + Num(min) + " to " + Num(max));
        // The field is present by now, so the fallback of 0 is never used.
        return Number(key, min, max, 0.0f);
    }

    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        if (!At(key).is_boolean()) Fail(PointerOf(key), "true or false");
        return At(key).get<bool>();
    }

  private:
    const Json& json_;
    std::string pointer_;
};

constexpr const char* kWaveNames = "sine, square, triangle, saw, noise";

// Names match exactly, including case. A value of another type falls through to the same message
// as an unknown name.
Wave ParseWave(const Json& v, const std::string& pointer) {
    static const std::pair<const char*, Wave> names[] = {{"sine", Wave::Sine},
                                                         {"square", Wave::Square},
                                                         {"triangle", Wave::Triangle},
                                                         {"saw", Wave::Saw},
                                                         {"noise", Wave::Noise}};
    if (v.is_string()) {
        for (const auto& [name, wave] : names) {
            if (v.get<std::string>() == name) return wave;
        }
    }
    Fail(pointer, std::string("one of ") + kWaveNames);
}

constexpr const char* kNoteExpected = "a note name like C5 or F#4, or a MIDI number from 0 to 127";

// Gives a MIDI number as a float: 60 and "C4" both yield 60. A fractional number such as 60.5 is
// not an integer and is refused; finer tuning goes through detune.
float ParsePitch(const Json& v, const std::string& pointer) {
    if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 127) {
        return float(v.get<int64_t>());
    }
    if (v.is_string()) {
        const int midi = SoundRecipe::NoteNumber(v.get<std::string>());
        if (midi >= 0) return float(midi);
    }
    Fail(pointer, kNoteExpected);
}

// An absent key returns the default spec. A plain number is shorthand for a fixed cutoff: 800 sets
// both cutoff and to to 800, so there is no sweep.
FilterSpec ParseFilter(const Node& parent, const char* key) {
    FilterSpec f;
    if (!parent.Has(key)) return f;
    const Json& v = parent.At(key);
    f.enabled = true;
    if (v.is_number()) {
        f.cutoff = f.to = parent.Number(key, 10, 20000, 0);
        return f;
    }
    if (!v.is_object()) Fail(parent.PointerOf(key), "a cutoff in Hz or an object with cutoff");
    const Node n(v, parent.PointerOf(key));
    n.CheckKeys({"cutoff", "to", "q"});
    f.cutoff = n.RequiredNumber("cutoff", 10, 20000);
    // Without "to" the filter ends where it began; the fallback has to be read after cutoff.
    f.to = n.Number("to", 10, 20000, f.cutoff);
    f.q = n.Number("q", 0.1, 20, f.q);
    return f;
}

// An absent key returns the default Modulation, but once the object is there both rate and depth
// are required. The caller sets the depth limit because the uses differ in scale: 24 for vibrato,
// 1 for tremolo.
Modulation ParseModulation(const Node& parent, const char* key, double maxDepth) {
    Modulation m;
    if (!parent.Has(key)) return m;
    const Node n(parent.At(key), parent.PointerOf(key));
    n.CheckKeys({"rate", "depth", "delay"});
    m.rate = n.RequiredNumber("rate", 0, 100);
    m.depth = n.RequiredNumber("depth", 0, maxDepth);
    m.delay = n.Number("delay", 0, 60, 0);
    return m;
}

// Decides which fields ParseVoice accepts and whether pitch, duration and start are read from the
// voice itself.
enum class VoiceRole {
    Voice,       // a layer of an effect: own pitch, start and duration
    Instrument,  // plays a track's notes, which give pitch and timing
    KitPiece,    // a drum sound: own pitch and duration, timing from the track
};

// Parses one voice in any of its three roles. The fields shared by all roles are read the same
// way; those that do not fit the role have already been refused by CheckKeys, so they cannot be
// silently ignored.
VoiceSpec ParseVoice(const Json& json, const std::string& pointer, VoiceRole role) {
    const Node n(json, pointer);
    switch (role) {
        case VoiceRole::Voice:
            n.CheckKeys({"wave", "note", "freq", "start", "duration", "volume", "duty", "pan",
                         "detune", "seed", "envelope", "slide", "vibrato", "tremolo", "lowpass",
                         "highpass"});
            break;
        case VoiceRole::KitPiece:
            n.CheckKeys({"wave", "note", "freq", "duration", "volume", "duty", "pan", "detune",
                         "seed", "envelope", "slide", "vibrato", "tremolo", "lowpass", "highpass"});
            break;
        case VoiceRole::Instrument:
            n.CheckKeys({"wave", "volume", "duty", "pan", "detune", "seed", "envelope", "slide",
                         "vibrato", "tremolo", "lowpass", "highpass"});
            break;
    }

    VoiceSpec v;
    if (!n.Has("wave")) Fail(n.PointerOf("wave"), std::string("one of ") + kWaveNames);
    v.wave = ParseWave(n.At("wave"), n.PointerOf("wave"));

    if (role != VoiceRole::Instrument) {
        if (n.Has("note") && n.Has("freq"))
            Fail(n.PointerOf("freq"), "either note or freq, not both");
        if (n.Has("note")) {
            v.midi = ParsePitch(n.At("note"), n.PointerOf("note"));
            v.hasPitch = true;
        } else if (n.Has("freq")) {
            const float hz = n.Number("freq", 1, 20000, 440);
            // Converts Hz to a MIDI number, with 440 Hz at 69 and 12 steps per doubling: 880 Hz
            // gives 69 + 12 * 1 = 81. Frequencies between notes keep their fraction, so 450 Hz
            // gives about 69.39. The lower limit of 1 Hz keeps the logarithm finite.
            v.midi = 69.0f + 12.0f * std::log2(hz / 440.0f);
            v.hasPitch = true;
        } else if (v.wave != Wave::Noise) {
            // Only noise may go without a pitch; hasPitch then keeps its default.
            Fail(n.PointerOf("note"), "a pitch: note (like C5) or freq (Hz)");
        }
        v.duration = n.RequiredNumber("duration", 0.001, 60);
    }
    if (role == VoiceRole::Voice) v.start = n.Number("start", 0, 600, 0);

    v.volume = n.Number("volume", 0, 4, 1);
    v.duty = n.Number("duty", 0.05, 0.95, 0.5);
    v.pan = n.Number("pan", -1, 1, 0);
    v.detune = n.Number("detune", -1200, 1200, 0);
    // The type test refuses negative and fractional values, and the upper limit makes the cast to
    // 32 bits lossless. hasSeed tells an explicit seed of 0 from no seed.
    if (n.Has("seed")) {
        const Json& s = n.At("seed");
        if (!s.is_number_unsigned() || s.get<uint64_t>() > 0xFFFFFFFFu) {
            Fail(n.PointerOf("seed"), "a whole number from 0 to 4294967295");
        }
        v.seed = uint32_t(s.get<uint64_t>());
        v.hasSeed = true;
    }

    // Each field left out keeps the default already in v.envelope, so a recipe can change the
    // release alone.
    if (n.Has("envelope")) {
        const Node e(n.At("envelope"), n.PointerOf("envelope"));
        e.CheckKeys({"attack", "decay", "sustain", "release"});
        v.envelope.attack = e.Number("attack", 0, 60, v.envelope.attack);
        v.envelope.decay = e.Number("decay", 0, 60, v.envelope.decay);
        v.envelope.sustain = e.Number("sustain", 0, 1, v.envelope.sustain);
        v.envelope.release = e.Number("release", 0, 60, v.envelope.release);
    }
    if (n.Has("slide")) {
        const Node s(n.At("slide"), n.PointerOf("slide"));
        s.CheckKeys({"semitones", "time", "delay"});
        // A slide without a distance would mean nothing, so semitones is required while time and
        // delay fall back to 0.
        v.slide.semitones = s.RequiredNumber("semitones", -96, 96);
        v.slide.time = s.Number("time", 0, 60, 0);
        v.slide.delay = s.Number("delay", 0, 60, 0);
    }
    v.vibrato = ParseModulation(n, "vibrato", 24);
    v.tremolo = ParseModulation(n, "tremolo", 1);
    v.lowpass = ParseFilter(n, "lowpass");
    v.highpass = ParseFilter(n, "highpass");
    return v;
}

// A note is "C5", 60, "-" (a rest) or a kit piece name, lasting the track's step; or
// [note, beats] or [note, beats, velocity].
NoteEvent ParseNote(const Json& json, const std::string& pointer, const TrackSpec& track,
                    float step) {
    // Starts from the bare form, which lasts one step, and lets the array form override the length
    // and velocity. With a step of 1, "C5" gives midi 72 for 1 beat, while ["C5", 0.5, 0.8] gives
    // the same pitch for half a beat at velocity 0.8.
    NoteEvent e;
    e.beats = step;
    // Points at the whole value or at the array's first element, so the code after the array check
    // handles both forms alike. pitchPointer follows it to keep error messages exact.
    const Json* pitch = &json;
    std::string pitchPointer = pointer;
    if (json.is_array()) {
        if (json.size() < 2 || json.size() > 3) {
            Fail(pointer, "a note, or [note, beats] or [note, beats, velocity]");
        }
        pitch = &json[0];
        pitchPointer = Child(pointer, size_t(0));
        if (!json[1].is_number() || json[1].get<double>() <= 0 || json[1].get<double>() > 64) {
            Fail(Child(pointer, size_t(1)), "a length in beats above 0, up to 64");
        }
        e.beats = json[1].get<float>();
        if (json.size() == 3) {
            if (!json[2].is_number() || json[2].get<double>() < 0 || json[2].get<double>() > 4) {
                Fail(Child(pointer, size_t(2)), "a velocity from 0 to 4");
            }
            e.velocity = json[2].get<float>();
        }
    }
    // Tested before the kit and pitch branches, since "-" is neither a piece nor a note name. A
    // rest keeps its length, so it still moves the track forward.
    if (pitch->is_string() && pitch->get<std::string>() == "-") {
        e.rest = true;
        return e;
    }
    if (track.isKit) {
        if (pitch->is_string()) {
            for (size_t i = 0; i < track.kit.size(); ++i) {
                if (track.kit[i].first == pitch->get<std::string>()) {
                    // The note stores an index into track.kit, so the kit must be complete before
                    // notes are parsed and must not be reordered afterwards.
                    e.kitPiece = int(i);
                    return e;
                }
            }
        }
        std::string names;
        for (const auto& [name, piece] : track.kit)
            names += name + ", ";
        Fail(pitchPointer, "a kit piece (" + names + "or - for a rest)");
    }
    e.midi = ParsePitch(*pitch, pitchPointer);
    return e;
}

// Parses the sound source first, then the step, then the notes, because ParseNote needs the kit
// and the step.
TrackSpec ParseTrack(const Json& json, const std::string& pointer) {
    const Node n(json, pointer);
    n.CheckKeys({"instrument", "kit", "notes", "step", "gate", "volume", "transpose"});
    TrackSpec t;
    // The two flags are equal when both fields are present or both are missing, so one test
    // catches either case.
    if (n.Has("instrument") == n.Has("kit")) {
        Fail(n.PointerOf("instrument"), "either instrument or kit, exactly one");
    }
    if (n.Has("instrument")) {
        t.instrument =
            ParseVoice(n.At("instrument"), n.PointerOf("instrument"), VoiceRole::Instrument);
    } else {
        const Json& kit = n.At("kit");
        if (!kit.is_object() || kit.empty()) {
            Fail(n.PointerOf("kit"), "an object of named drum voices");
        }
        t.isKit = true;
        for (auto it = kit.begin(); it != kit.end(); ++it) {
            // "-" is taken by rests in ParseNote, so a piece of that name could never be played.
            if (it.key() == "-" || it.key().empty()) {
                Fail(Child(n.PointerOf("kit"), it.key()), "a piece name other than - or empty");
            }
            t.kit.emplace_back(it.key(), ParseVoice(it.value(), Child(n.PointerOf("kit"), it.key()),
                                                    VoiceRole::KitPiece));
        }
    }
    // The step is not kept in the track; it becomes the length of each note that gives none of its
    // own.
    const float step = n.Number("step", 0.015625, 64, 1);
    t.gate = n.Number("gate", 0.01, 1, t.gate);
    t.volume = n.Number("volume", 0, 4, 1);
    t.transpose = n.Number("transpose", -48, 48, 0);
    if (!n.Has("notes") || !n.At("notes").is_array() || n.At("notes").empty()) {
        Fail(n.PointerOf("notes"), "a non-empty array of notes");
    }
    const Json& notes = n.At("notes");
    for (size_t i = 0; i < notes.size(); ++i) {
        t.notes.push_back(ParseNote(notes[i], Child(n.PointerOf("notes"), i), t, step));
        // Rests count too, so this is the track's full length: eight plain notes at a step of 0.5
        // make 4 beats.
        t.beats += t.notes.back().beats;
    }
    return t;
}

// Fills r section by section and then checks the whole. It may throw after filling part of r, so
// the result is usable only if it returns.
void ParseRecipe(const Json& json, SoundRecipe& r) {
    const Node n(json, "");
    n.CheckKeys(
        {"channels", "peak", "loop", "tempo", "beats", "lowpass", "highpass", "voices", "tracks"});
    if (n.Has("channels")) {
        const Json& c = n.At("channels");
        if (!c.is_number_integer() || (c.get<int>() != 1 && c.get<int>() != 2)) {
            Fail(n.PointerOf("channels"), "1 or 2");
        }
        r.channels = c.get<int>();
    }
    r.peakDb = n.Number("peak", -40, -0.1, r.peakDb);
    r.loop = n.Bool("loop", false);
    r.lowpass = ParseFilter(n, "lowpass");
    r.highpass = ParseFilter(n, "highpass");

    if (n.Has("voices")) {
        const Json& voices = n.At("voices");
        if (!voices.is_array()) Fail(n.PointerOf("voices"), "an array of voices");
        for (size_t i = 0; i < voices.size(); ++i) {
            r.voices.push_back(
                ParseVoice(voices[i], Child(n.PointerOf("voices"), i), VoiceRole::Voice));
        }
    }
    if (n.Has("tracks")) {
        const Json& tracks = n.At("tracks");
        if (!tracks.is_array()) Fail(n.PointerOf("tracks"), "an array of tracks");
        // Tested before the tracks are parsed, so a missing tempo is reported ahead of faults
        // inside them.
        if (!n.Has("tempo")) Fail(n.PointerOf("tempo"), "a tempo in beats per minute for tracks");
        for (size_t i = 0; i < tracks.size(); ++i) {
            r.tracks.push_back(ParseTrack(tracks[i], Child(n.PointerOf("tracks"), i)));
        }
    }
    // The fallback of 0 remains only when the recipe has no "tracks" field. The divisions by tempo
    // below are reached only with tracks present, so they never divide by 0.
    r.tempo = n.Number("tempo", 20, 400, 0);
    if (r.voices.empty() && r.tracks.empty()) {
        Fail(n.PointerOf("voices"), "at least one voice or track");
    }

    double longest = 0;
    for (const TrackSpec& t : r.tracks)
        longest = std::max(longest, t.beats);
    // Without "beats" the longest track sets the length, for a loop as well.
    r.beats = n.Number("beats", 0.25, 4096, float(longest));
    if (r.loop) {
        if (r.tracks.empty()) Fail(n.PointerOf("tracks"), "tracks, as a loop is measured in beats");
        // A loop repeats shorter tracks (a one-bar drum pattern, say) to fill its length,
        // which only joins cleanly when they fit a whole number of times.
        for (size_t i = 0; i < r.tracks.size(); ++i) {
            const double times = r.beats / r.tracks[i].beats;
            // A loop of 16 beats takes a 4-beat track 4 times, but a 6-beat track would fit 2.67
            // times and is refused. The tolerance absorbs rounding in summed note lengths. The
            // test against 0.5 catches a track vastly longer than the loop: 0.25 / 4096 is about
            // 0.00006, close enough to 0 to pass as a whole number.
            if (std::fabs(times - std::round(times)) > 1e-4 || times < 0.5) {
                Fail(Child(Child("", "tracks"), i) + "/notes",
                     "notes whose length (" + Num(r.tracks[i].beats) + " beats) fits the loop of " +
                         Num(r.beats) + " beats a whole number of times");
            }
        }
    } else if (n.Has("beats")) {
        Fail(n.PointerOf("beats"), "beats only together with \"loop\": true");
    }

    // A slip of a digit in a start time or a tempo should not quietly cost a gigabyte.
    double seconds = r.loop ? r.beats * 60.0 / r.tempo : 0.0;
    // A voice lasts until its release ends: start 1, duration 0.5 and release 0.25 reach 1.75 s.
    // The longest part decides, not the sum.
    for (const VoiceSpec& v : r.voices) {
        seconds = std::max(seconds, double(v.start + v.duration + v.envelope.release));
    }
    // Beats become seconds through the tempo: 16 beats at 120 per minute last 16 * 60 / 120 = 8 s.
    if (!r.loop && !r.tracks.empty()) seconds = std::max(seconds, longest * 60.0 / r.tempo);
    if (seconds > SoundRecipe::kMaxSeconds) {
        Fail("", "a clip of at most " + Num(SoundRecipe::kMaxSeconds) + " s (this one lasts " +
                     Num(seconds) + " s)");
    }
}

}  // namespace

// Reads a capital letter, an optional # or b, an optional minus and exactly one octave digit;
// anything else gives -1. F#4 is (4 + 1) * 12 + 5 + 1 = 66.
int SoundRecipe::NoteNumber(const std::string& name) {
    static const int pitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int pc = pitchClass[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++pc;
        ++i;
    } else if (name[i] == 'b') {
        // The class may leave 0 to 11 here, which carries into the next octave by itself: Cb4 is
        // 60 - 1 = 59 and B#4 is 72, the same as C5.
        --pc;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    // The digit must be the last character, so "C10" and "C#" are both refused. The length is
    // compared first, which keeps the index inside the name.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
    const int octave = negative ? -(name[i] - '0') : name[i] - '0';
    const int midi = (octave + 1) * 12 + pc;
    // Well-formed names can still fall outside MIDI: G9 is 127 and passes, while G#9 would be 128
    // and Cb-1 would be -1.
    return midi >= 0 && midi <= 127 ? midi : -1;
}

// Returns true with out filled, leaving error untouched, or false with one line in error. On
// failure out may hold a partly read recipe, so callers should use it only after true.
bool SoundRecipe::Parse(const nlohmann::json& json, const std::string& file, SoundRecipe& out,
                        std::string& error) {
    try {
        // Clears whatever out held before, since the parser appends to its lists and takes the
        // defaults from the existing fields.
        out = SoundRecipe{};
        ParseRecipe(json, out);
        return true;
    } catch (const RecipeFault& fault) {
        error = file + ": " + fault.pointer + ": expected " + fault.expected;
    } catch (const nlohmann::json::exception& e) {
        // Type errors carry the JSON path of the value when built with JSON_DIAGNOSTICS.
        error = file + ": /: expected a valid recipe (" + e.what() + ")";
    }
    return false;
}

}  // namespace qb
