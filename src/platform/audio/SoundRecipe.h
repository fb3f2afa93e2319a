// A sound recipe from assets/sounds, checked and turned into plain values for the synth.
// Recipes describe layered voices (effects) and note tracks (jingles and the music loop).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qb {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;  // level held after the decay, 0 to 1
    float release = 0.02f;
};

// A biquad filter; `to` differs from `cutoff` when the cutoff sweeps over the voice.
struct FilterSpec {
    bool enabled = false;
    float cutoff = 1000.0f;
    float to = 1000.0f;
    float q = 0.7071f;
};

struct Slide {
    float semitones = 0.0f;
    float time = 0.0f;  // 0 slides over the whole held time
    float delay = 0.0f;
};

// Vibrato (depth in semitones) or tremolo (depth 0 to 1 of the amplitude).
struct Modulation {
    float rate = 0.0f;
    float depth = 0.0f;
    float delay = 0.0f;
};

struct VoiceSpec {
    Wave wave = Wave::Sine;
    bool hasPitch = false;
    float midi = 69.0f;     // pitch as a MIDI note number; 69 is A4, 440 Hz
    float start = 0.0f;     // seconds from the start of the clip
    float duration = 0.0f;  // seconds the voice is held before its release
    float volume = 1.0f;
    float duty = 0.5f;    // square waves only
    float pan = 0.0f;     // -1 left to 1 right, stereo clips only
    float detune = 0.0f;  // cents
    uint32_t seed = 0;
    bool hasSeed = false;
    Envelope envelope;
    Slide slide;
    Modulation vibrato;
    Modulation tremolo;
    FilterSpec lowpass;
    FilterSpec highpass;
};

struct NoteEvent {
    bool rest = false;
    float midi = 0.0f;  // instrument tracks
    int kitPiece = -1;  // kit tracks: index into TrackSpec::kit
    float beats = 1.0f;
    float velocity = 1.0f;
};

struct TrackSpec {
    bool isKit = false;
    VoiceSpec instrument;
    std::vector<std::pair<std::string, VoiceSpec>> kit;
    float gate = 0.9f;  // share of a note's length that it is held
    float volume = 1.0f;
    float transpose = 0.0f;
    std::vector<NoteEvent> notes;
    double beats = 0.0;  // total length of the notes
};

struct SoundRecipe {
    static constexpr double kMaxSeconds = 120.0;

    int channels = 1;
    float peakDb = -3.0f;  // the rendered clip is scaled so its peak sits here
    bool loop = false;
    float tempo = 0.0f;  // beats per minute, for tracks
    double beats = 0.0;  // loop length in beats
    FilterSpec lowpass;
    FilterSpec highpass;
    std::vector<VoiceSpec> voices;
    std::vector<TrackSpec> tracks;

    /// Checks `json` and fills `out`. On a fault returns false with
    /// "file: /pointer: expected ..." in `error`; `out` is then unspecified.
    static bool Parse(const nlohmann::json& json, const std::string& file, SoundRecipe& out,
                      std::string& error);

    /// MIDI number of a note name such as "C5", "F#4" or "Bb3"; -1 if it is no note name.
    static int NoteNumber(const std::string& name);
};

}  // namespace qb
