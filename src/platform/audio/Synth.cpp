// GCC 12 reports false -Warray-bounds faults inside nlohmann-json when it is built with
// JSON_DIAGNOSTICS (its string values under optimisation); the code here is not at fault.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

#include <nlohmann/json.hpp>

namespace qb {

namespace {

constexpr float kRate = float(AudioClip::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Below these an envelope edge is heard as a click.
constexpr float kMinAttack = 0.001f;
constexpr float kMinRelease = 0.002f;

float MidiToHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// Combines two numbers into a noise seed. The same inputs give the same seed, which keeps
// rendering repeatable.
uint32_t Mix32(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h ? h : 0x1234567u;  // xorshift must not start at zero
}

// Second-order filter that needs only two stored values, z1_ and z2_, between samples. Set
// replaces the coefficients and leaves those values alone, so a cutoff can move in mid-voice
// without restarting the filter. One instance must see the samples of a single channel in order.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass };

    void Set(Kind kind, float cutoff, float q) {
        // The upper limit, 19845 Hz at 44100 Hz, keeps the cutoff below half the sample rate,
        // where these formulas stop working.
        const float f = std::clamp(cutoff, 10.0f, 0.45f * kRate);
        const float w = kTwoPi * f / kRate;
        const float c = std::cos(w);
        const float alpha = std::sin(w) / (2.0f * q);
        // Every coefficient is divided by a0, so Process needs no division per sample.
        const float a0 = 1.0f + alpha;
        if (kind == Kind::LowPass) {
            b0_ = (1.0f - c) * 0.5f / a0;
            b1_ = (1.0f - c) / a0;
        } else {
            b0_ = (1.0f + c) * 0.5f / a0;
            b1_ = -(1.0f + c) / a0;
        }
        b2_ = b0_;
        a1_ = -2.0f * c / a0;
        a2_ = (1.0f - alpha) / a0;
    }

    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    // Until Set is called these values pass the input through unchanged.
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// A filter whose cutoff may glide (exponentially) from `cutoff` to `to` over `seconds`.
class SweptFilter {
  public:
    SweptFilter(const FilterSpec& spec, Biquad::Kind kind, float seconds)
        : spec_(spec), kind_(kind), seconds_(std::max(seconds, 1e-3f)) {
        if (spec_.enabled) filter_.Set(kind_, spec_.cutoff, spec_.q);
    }

    float Process(float x, size_t frame) {
        if (!spec_.enabled) return x;
        // Coefficients change slowly, so recomputing them every 32 frames is inaudible.
        if (spec_.to != spec_.cutoff && frame % 32 == 0) {
            const float t = std::min(1.0f, float(frame) / kRate / seconds_);
            // Interpolating by ratio spends equal time on each octave: from 400 to 1600 Hz, the
            // halfway point is 800 Hz, not 1000.
            filter_.Set(kind_, spec_.cutoff * std::pow(spec_.to / spec_.cutoff, t), spec_.q);
        }
        return filter_.Process(x);
    }

  private:
    FilterSpec spec_;
    Biquad::Kind kind_;
    float seconds_;
    Biquad filter_;
};

// Smooths the jump of a saw or square wave to reduce aliasing. `t` is the phase and `dt` the phase
// step per frame; the result is nonzero only within one step of the wrap. It climbs from 0 to 1
// just before the wrap and from -1 to 0 just after it, so a saw that subtracts it passes through 0
// instead of leaping from 1 to -1.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Level of the envelope at `t` seconds while the voice is held.
float HeldLevel(const Envelope& e, float attack, float t) {
    if (t < attack) return t / attack;
    // With a decay of 0 this branch cannot be taken, so the division below never sees zero. The
    // fall is a squared curve: with sustain 0.5, halfway through the decay gives 0.5 + 0.5 * 0.25
    // = 0.625.
    if (t < attack + e.decay) {
        const float x = 1.0f - (t - attack) / e.decay;
        return e.sustain + (1.0f - e.sustain) * x * x;
    }
    return e.sustain;
}

// One sounding voice: a layer of an effect or one note of a track.
struct Event {
    // Borrowed from the recipe, which must stay alive and unmoved until the event has been
    // rendered.
    const VoiceSpec* voice;
    float midi;
    double start;  // seconds
    float held;    // seconds before the release
    float gain;
    uint32_t seed;

    size_t Frames() const {
        const Envelope& e = voice->envelope;
        float seconds = held + std::max(e.release, kMinRelease);
        // Without sustain a voice still held after its decay is already silent.
        const float decayEnd = std::max(e.attack, kMinAttack) + e.decay;
        // With attack 0.005, decay 0.2 and a hold of 1 second, this renders 0.205 seconds instead
        // of the hold plus release. A voice let go before its decay ends still has some level left
        // and keeps its release.
        if (e.sustain == 0.0f && held >= decayEnd) seconds = decayEnd;
        return size_t(std::ceil(seconds * kRate));
    }
    size_t StartFrame() const { return size_t(std::llround(start * kRate)); }
};

// Float mix buffer; in a loop, frames past the end wrap round to the start.
struct MixBuffer {
    int channels;
    size_t frames;
    bool wrap;
    // Stereo samples are interleaved, left then right, so the size is frames times channels.
    std::vector<float> data;
};

// Adds one event to the mix, frame by frame: pitch sets the phase step, the wave is read at the
// current phase, then filtered, scaled by the envelope and tremolo, and panned. It adds to what is
// there, so overlapping events sum and may exceed 1 until RenderPcm scales the whole clip.
void RenderEvent(const Event& ev, MixBuffer& mix) {
    const VoiceSpec& v = *ev.voice;
    const Envelope& env = v.envelope;
    const float attack = std::max(env.attack, kMinAttack);
    const float release = std::max(env.release, kMinRelease);
    // The release starts from the level actually reached. With an attack of 0.1 and a hold of 0.05
    // seconds it fades from 0.5, so there is no jump.
    const float gateLevel = HeldLevel(env, attack, ev.held);
    const size_t frames = ev.Frames();
    const float seconds = float(frames) / kRate;
    const float slideTime = v.slide.time > 0 ? v.slide.time : ev.held;
    // A constant pitch lets the loop skip an exp2 call for each frame.
    const bool steadyPitch = v.slide.semitones == 0 && v.vibrato.depth == 0;
    const float baseMidi = ev.midi + v.detune / 100.0f;
    const float steadyStep = MidiToHz(baseMidi) / kRate;

    float panL = 1, panR = 1;
    if (mix.channels == 2) {
        // Equal-power panning: the squares of both gains add up to 2 at every position. The centre
        // gives 1 and 1, hard left about 1.414 and 0.
        const float theta = (v.pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        panL = std::cos(theta) * std::numbers::sqrt2_v<float>;
        panR = std::sin(theta) * std::numbers::sqrt2_v<float>;
    }

    SweptFilter lowpass(v.lowpass, Biquad::Kind::LowPass, seconds);
    SweptFilter highpass(v.highpass, Biquad::Kind::HighPass, seconds);
    uint32_t rng = ev.seed;
    float phase = 0.0f;
    size_t out = ev.StartFrame();
    // In a loop even the start may lie at or past the end, for instance through rounding, so it is
    // folded back first.
    if (mix.wrap) out %= mix.frames;

    for (size_t i = 0; i < frames; ++i) {
        if (out >= mix.frames) {
            if (!mix.wrap) break;
            out = 0;
        }
        const float t = float(i) / kRate;

        float step = steadyStep;
        if (!steadyPitch) {
            float midi = baseMidi;
            if (t > v.slide.delay) {
                // The slide counts from its delay and then stays at its target. With 12 semitones,
                // time 0.5 and delay 0.1, at 0.35 seconds the pitch is up by 6.
                midi += v.slide.semitones * std::min(1.0f, (t - v.slide.delay) / slideTime);
            }
            if (v.vibrato.depth > 0 && t > v.vibrato.delay) {
                midi += v.vibrato.depth * std::sin(kTwoPi * v.vibrato.rate * (t - v.vibrato.delay));
            }
            step = MidiToHz(midi) / kRate;
        }
        // Below half a cycle per frame the two PolyBlep ranges cannot overlap, and a single
        // subtraction is enough to wrap the phase.
        step = std::min(step, 0.49f);

        float s = 0.0f;
        switch (v.wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle:
                // Runs from -1 at phase 0 up to 1 at phase 0.5 and back. It has no jump, so it
                // needs no PolyBlep.
                s = 1.0f - 4.0f * std::fabs(phase - 0.5f);
                break;
            case Wave::Saw:
                s = 2.0f * phase - 1.0f - PolyBlep(phase, step);
                break;
            case Wave::Square: {
                s = phase < v.duty ? 1.0f : -1.0f;
                s += PolyBlep(phase, step);
                // Moves the falling edge to phase 0, where PolyBlep expects a jump: with duty
                // 0.25, phase 0.25 becomes 1.0 and wraps to 0. The correction is subtracted
                // because this edge goes down.
                float shifted = phase + 1.0f - v.duty;
                if (shifted >= 1.0f) shifted -= 1.0f;
                s -= PolyBlep(shifted, step);
                // With duty 0.25 the mean is -0.5, so the two levels become 1.5 and -0.5.
                s -= 2.0f * v.duty - 1.0f;  // an uneven duty would otherwise add a DC offset
                break;
            }
            case Wave::Noise:
                // Xorshift draws a new value each frame, so pitch, slide and vibrato have no
                // effect on noise. Reading the bits as signed and dividing by 2^31 gives the range
                // -1 to 1.
                rng ^= rng << 13;
                rng ^= rng >> 17;
                rng ^= rng << 5;
                s = float(int32_t(rng)) * (1.0f / 2147483648.0f);
                break;
        }
        phase += step;
        if (phase >= 1.0f) phase -= 1.0f;

        float level;
        if (t < ev.held) {
            level = HeldLevel(env, attack, t);
        } else {
            const float x = 1.0f - std::min(1.0f, (t - ev.held) / release);
            level = gateLevel * x * x;
        }
        if (v.tremolo.depth > 0 && t > v.tremolo.delay) {
            // Starts at 0, so tremolo sets in without a jump, and it only lowers the level: depth
            // 0.4 swings between 1 and 0.6.
            const float wobble =
                0.5f - 0.5f * std::cos(kTwoPi * v.tremolo.rate * (t - v.tremolo.delay));
            level *= 1.0f - v.tremolo.depth * wobble;
        }

        // The envelope comes after the filters, so the release also fades out whatever the filters
        // are still ringing with.
        s = highpass.Process(lowpass.Process(s, i), i) * level * ev.gain;
        if (mix.channels == 2) {
            mix.data[out * 2] += s * panL;
            mix.data[out * 2 + 1] += s * panR;
        } else {
            mix.data[out] += s;
        }
        ++out;
    }
}

// Flattens voices and tracks into one list of events. The events point into `r` rather than
// copying its voices. An unseeded voice takes its seed from its position, so reordering the layers
// changes their noise.
std::vector<Event> CollectEvents(const SoundRecipe& r) {
    std::vector<Event> events;
    for (size_t i = 0; i < r.voices.size(); ++i) {
        const VoiceSpec& v = r.voices[i];
        events.push_back({&v, v.midi, v.start, v.duration, v.volume,
                          v.hasSeed ? Mix32(v.seed, 0) : Mix32(uint32_t(i) + 1, 0)});
    }
    const double beatSeconds = r.tempo > 0 ? 60.0 / r.tempo : 0.0;
    for (size_t t = 0; t < r.tracks.size(); ++t) {
        const TrackSpec& track = r.tracks[t];
        // A shorter track repeats to fill the loop: 16 loop beats over a 4-beat track give 4
        // rounds. Rounding absorbs small errors in the beat sums. `track.beats` must be above zero
        // here.
        const int repeats = r.loop ? int(std::lround(r.beats / track.beats)) : 1;
        double beat = 0;
        uint32_t noteIndex = 0;
        for (int rep = 0; rep < repeats; ++rep) {
            for (const NoteEvent& note : track.notes) {
                // Rests count too, and the count runs on through repeats, so turning a note into a
                // rest leaves the other seeds alone and a repeated drum hit gets its own noise.
                ++noteIndex;
                if (!note.rest) {
                    const VoiceSpec& v =
                        track.isKit ? track.kit[size_t(note.kitPiece)].second : track.instrument;
                    const float midi = (track.isKit ? v.midi : note.midi) + track.transpose;
                    // A kit piece rings for its own duration, and the note's beats only set when
                    // the next one starts. An instrument note of 1 beat at 120 beats per minute
                    // with gate 0.9 is held for 0.45 seconds.
                    const float held =
                        track.isKit ? v.duration : float(note.beats * beatSeconds * track.gate);
                    const uint32_t seed = Mix32(v.hasSeed ? v.seed : uint32_t(t) + 101, noteIndex);
                    events.push_back({&v, midi, beat * beatSeconds, held,
                                      v.volume * track.volume * note.velocity, seed});
                }
                beat += note.beats;
            }
        }
    }
    return events;
}

void ApplyMasterFilter(const FilterSpec& spec, Biquad::Kind kind, MixBuffer& mix) {
    if (!spec.enabled) return;
    for (int c = 0; c < mix.channels; ++c) {
        // Each channel needs a fresh filter, or the end of the left channel would leak into the
        // start of the right.
        Biquad f;
        f.Set(kind, spec.cutoff, spec.q);
        // A loop is filtered twice and the second pass kept, so the filter enters the
        // start already carrying the end: the seam stays smooth.
        for (int pass = mix.wrap ? 0 : 1; pass < 2; ++pass) {
            for (size_t i = 0; i < mix.frames; ++i) {
                float& x = mix.data[i * mix.channels + c];
                const float y = f.Process(x);
                if (pass == 1) x = y;
            }
        }
    }
}

std::vector<int16_t> RenderPcm(const SoundRecipe& recipe) {
    const std::vector<Event> events = CollectEvents(recipe);
    MixBuffer mix{recipe.channels, 0, recipe.loop, {}};
    if (recipe.loop) {
        // Tempo and beats alone fix the loop length, so tails cannot stretch it: 8 beats at 120
        // per minute make 176400 frames.
        mix.frames = size_t(std::llround(recipe.beats * 60.0 / recipe.tempo * kRate));
    } else {
        for (const Event& e : events)
            mix.frames = std::max(mix.frames, e.StartFrame() + e.Frames());
    }
    // An empty recipe still gives one silent frame, and the modulo in RenderEvent never divides by
    // zero.
    mix.frames = std::max<size_t>(mix.frames, 1);
    mix.data.assign(mix.frames * size_t(mix.channels), 0.0f);
    for (const Event& e : events)
        RenderEvent(e, mix);
    ApplyMasterFilter(recipe.lowpass, Biquad::Kind::LowPass, mix);
    ApplyMasterFilter(recipe.highpass, Biquad::Kind::HighPass, mix);

    float peak = 0.0f;
    for (float x : mix.data)
        peak = std::max(peak, std::fabs(x));
    // Measured after the master filters, since they change the peak. At -3 dB the loudest sample
    // lands near 23197; a silent mix keeps scale 0 and avoids dividing by zero.
    const float scale = peak > 0 ? std::pow(10.0f, recipe.peakDb / 20.0f) * 32767.0f / peak : 0.0f;
    std::vector<int16_t> pcm(mix.data.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = int16_t(std::clamp(std::lround(mix.data[i] * scale), -32767L, 32767L));
    }
    return pcm;
}

}  // namespace

AudioClip Synth::Render(const SoundRecipe& recipe, std::string name) {
    return AudioClip(std::move(name), recipe.channels, RenderPcm(recipe));
}

AudioClip Synth::Prepare(SoundRecipe recipe, std::string name) {
    // Read before the call, because the lambda moves the recipe away and the order in which
    // arguments are evaluated is not fixed.
    const int channels = recipe.channels;
    return AudioClip(std::move(name), channels,
                     [recipe = std::move(recipe)] { return RenderPcm(recipe); });
}

std::optional<AudioClip> Synth::FromJson(const nlohmann::json& json, std::string name,
                                         const std::string& file, std::string& error) {
    SoundRecipe recipe;
    if (!SoundRecipe::Parse(json, file, recipe, error)) return std::nullopt;
    return Prepare(std::move(recipe), std::move(name));
}

std::optional<AudioClip> Synth::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // Also out-of-range numbers (1e400), which the library does not count as parse errors.
        std::string what = e.what();
        // The library's messages open with a bracketed exception name, which is cut off to leave
        // the readable part.
        const size_t bracket = what.find("] ");
        if (bracket != std::string::npos) what = what.substr(bracket + 2);
        error = file.string() + ": /: expected valid JSON (" + what + ")";
        return std::nullopt;
    }
    return FromJson(json, file.stem().string(), file.string(), error);
}

}  // namespace qb
