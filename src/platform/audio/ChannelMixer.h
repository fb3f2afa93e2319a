// The game's sound mix, without any device: one music slot (full volume, may loop) and a
// group of effect channels that overlap and share one volume. A request takes a free
// effect channel, or cuts the effect that has sounded longest when all are busy. Mix()
// fills interleaved 16-bit stereo frames at AudioClip::kSampleRate; the sound device calls
// it from its audio thread, so the owner serialises every call (the device's lock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qb {

class ChannelMixer {
  public:
    explicit ChannelMixer(int effectChannels);

    /// Starts `clip` on a free effect channel (or the oldest one). The clip must have
    /// rendered: mixing never waits for samples.
    void PlayEffect(const AudioClip& clip);
    /// The effect group's volume, 0 to 1, for effects sounding now and later.
    void SetEffectVolume(float volume);
    void StopEffects();
    /// Puts `clip` (rendered) in the music slot from its start, replacing what it held.
    void PlayMusic(const AudioClip& clip, bool loop);
    void StopMusic();

    bool MusicSounding() const { return music_.has_value(); }
    int EffectsSounding() const;

    /// Adds every channel into `frames` stereo frames of `out` (overwritten), clipped
    /// to 16 bits; channels that end are freed.
    void Mix(int16_t* out, size_t frames);

  private:
    struct Voice {
        AudioClip clip;  // keeps the samples alive while the voice sounds
        const int16_t* samples = nullptr;
        size_t frames = 0;
        int channels = 1;
        uint64_t position = 0;  // 32.32 fixed point, in the clip's frames
        uint64_t step = 0;      // clip frames per output frame, 32.32
        bool loop = false;
        uint64_t started = 0;  // order of starting, to find the oldest
    };

    static Voice Start(const AudioClip& clip, bool loop, uint64_t order);
    // Adds the voice times `gain` (0..1, as a fixed-point 1.15) into the accumulators;
    // false once it has ended.
    static bool Add(Voice& v, int32_t gain, int32_t* acc, size_t frames);

    std::vector<std::optional<Voice>> effects_;
    std::optional<Voice> music_;
    int32_t effectGain_ = 1 << 15;
    uint64_t started_ = 0;
    std::vector<int32_t> acc_;
};

}  // namespace qb
