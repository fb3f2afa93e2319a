/*
 * Mixes one music voice and a fixed set of effect voices into interleaved stereo 16-bit output.
 * Starting a sound puts a Voice in a slot; Mix then adds the voices into a 32-bit buffer through
 * Add and empties the slots of those that have ended. A Voice reads samples through a raw pointer,
 * so it also holds a copy of the clip to keep them alive. There is no locking here, so callers on
 * different threads must take turns.
 */
#include "platform/audio/ChannelMixer.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {
// Gains are fixed point with 15 fraction bits: a volume of 0.5 becomes 16384.
constexpr int32_t kUnity = 1 << 15;
// Positions carry the frame in the upper 32 bits and the fraction below. A 22050 Hz clip steps by
// half of this, so each frame sounds twice.
constexpr uint64_t kOne = uint64_t{1} << 32;
}  // namespace

ChannelMixer::ChannelMixer(int effectChannels)
    : effects_(static_cast<size_t>(std::max(effectChannels, 1))) {}

ChannelMixer::Voice ChannelMixer::Start(const AudioClip& clip, bool loop, uint64_t order) {
    Voice v;
    v.clip = clip;
    v.samples = clip.Samples().data();
    v.channels = clip.Channels();
    v.frames = clip.Frames();
    // Clips at another rate are stepped through at theirs (the nearest earlier sample);
    // the game's own clips are at the output rate and step by whole frames.
    v.step = clip.SampleRate() == AudioClip::kSampleRate
                 ? kOne
                 : static_cast<uint64_t>(std::llround(static_cast<double>(clip.SampleRate()) /
                                                      AudioClip::kSampleRate * double(kOne)));
    v.loop = loop;
    v.started = order;
    return v;
}

void ChannelMixer::PlayEffect(const AudioClip& clip) {
    // Asking for the frame count renders an unmade clip here, on the calling thread.
    if (clip.Frames() == 0) return;
    auto slot = std::find_if(effects_.begin(), effects_.end(),
                             [](const std::optional<Voice>& v) { return !v.has_value(); });
    if (slot == effects_.end()) {
        slot = std::min_element(effects_.begin(), effects_.end(),
                                [](const std::optional<Voice>& a, const std::optional<Voice>& b) {
                                    // Each slot is occupied at this point, so both can be
                                    // dereferenced; the effect started earliest is cut off.
                                    return a->started < b->started;
                                });
    }
    *slot = Start(clip, false, ++started_);
}

void ChannelMixer::SetEffectVolume(float volume) {
    effectGain_ = static_cast<int32_t>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kUnity));
}

void ChannelMixer::StopEffects() {
    for (std::optional<Voice>& v : effects_)
        v.reset();
}

void ChannelMixer::PlayMusic(const AudioClip& clip, bool loop) {
    music_.reset();
    if (clip.Frames() > 0) music_ = Start(clip, loop, ++started_);
}

void ChannelMixer::StopMusic() {
    music_.reset();
}

int ChannelMixer::EffectsSounding() const {
    return static_cast<int>(
        std::count_if(effects_.begin(), effects_.end(),
                      [](const std::optional<Voice>& v) { return v.has_value(); }));
}

bool ChannelMixer::Add(Voice& v, int32_t gain, int32_t* acc, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        size_t frame = static_cast<size_t>(v.position >> 32);
        if (frame >= v.frames) {
            if (!v.loop) return false;
            // Keeps the overshoot so a loop stays in step: in a 10-frame clip, 10.5 wraps to 0.5.
            // The frame count must not be zero, which PlayMusic ensures.
            v.position %= static_cast<uint64_t>(v.frames) << 32;
            frame = static_cast<size_t>(v.position >> 32);
        }
        const int16_t* s = v.samples + frame * static_cast<size_t>(v.channels);
        const int32_t left = s[0];
        const int32_t right = v.channels > 1 ? s[1] : s[0];
        acc[2 * i] += (left * gain) >> 15;
        acc[2 * i + 1] += (right * gain) >> 15;
        v.position += v.step;
    }
    // A one-shot that used up its last frame in this block frees its slot now, not at the next
    // Mix.
    return v.loop || (v.position >> 32) < v.frames;
}

void ChannelMixer::Mix(int16_t* out, size_t frames) {
    acc_.assign(frames * 2, 0);
    if (music_ && !Add(*music_, kUnity, acc_.data(), frames)) music_.reset();
    for (std::optional<Voice>& v : effects_) {
        if (v && !Add(*v, effectGain_, acc_.data(), frames)) v.reset();
    }
    // Clamping waits for the full sum: 30000 + 10000 becomes 32767 instead of wrapping, and
    // opposite voices can still cancel.
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc_[i], INT16_MIN, INT16_MAX));
}

}  // namespace qb
