// The effect group's mix worked out offline, for runs without a sound device: each request
// takes a free channel, or cuts the copy that has sounded longest when all are busy (as the
// mixer device does), and every channel is summed at the group's volume of the moment. It
// tells whether a run of requests would clip or lose effects.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qb {

struct EffectRequest {
    const AudioClip* clip = nullptr;
    double time = 0.0;    // seconds
    float volume = 1.0f;  // becomes the whole group's volume from `time` on
};

struct EffectMixResult {
    /// Largest absolute value of the summed signal before any limiting; 1 is full scale.
    float peak = 0.0f;
    /// Per request, in the order given: false when a later request cut it off.
    std::vector<bool> playedToEnd;
    /// Most channels sounding at once.
    int mostSounding = 0;
};

/// Mixes the requests (in time order; equal times keep their order) on `channels`
/// channels. Clips are taken at the device rate, AudioClip::kSampleRate.
EffectMixResult MixEffects(const std::vector<EffectRequest>& requests, int channels);

}  // namespace qb
