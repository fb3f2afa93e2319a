/*
 * Simulates the effect channels on a timeline of output frames, then sums the result to find its
 * peak. The first pass walks the requests by time and gives each a voice with a start and an end,
 * shortening the voice it has to cut. Once those ends are final, the second pass lays out the
 * group volume and adds the samples, so the tail of a cut voice stays out of the mix.
 */
#include "platform/audio/EffectMix.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qb {

namespace {

struct Voice {
    size_t request = 0;
    size_t start = 0;  // output frame
    size_t end = 0;    // one past the last frame it sounds
};

}  // namespace

EffectMixResult MixEffects(const std::vector<EffectRequest>& requests, int channels) {
    EffectMixResult result;
    result.playedToEnd.assign(requests.size(), true);
    std::vector<size_t> order(requests.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return requests[a].time < requests[b].time; });

    auto frameAt = [](double seconds) {
        return size_t(std::llround(std::max(0.0, seconds) * AudioClip::kSampleRate));
    };
    std::vector<Voice> voices;  // everything played, with the end it really had
    std::vector<long> channel(size_t(std::max(channels, 0)), -1);  // index into voices
    for (size_t i : order) {
        const EffectRequest& r = requests[i];
        if (!r.clip || channel.empty()) {
            // A request without a clip counts as played; with no channels, a request that has a
            // clip counts as lost.
            result.playedToEnd[i] = r.clip == nullptr;
            continue;
        }
        const size_t start = frameAt(r.time);
        // The first free channel, else the one whose copy started first.
        long pick = -1;
        for (size_t c = 0; c < channel.size() && pick < 0; ++c) {
            // The end is exclusive, so a voice ending at frame 100 frees its channel for a request
            // starting at frame 100.
            if (channel[c] < 0 || voices[size_t(channel[c])].end <= start) pick = long(c);
        }
        if (pick < 0) {
            pick = 0;
            for (size_t c = 1; c < channel.size(); ++c) {
                if (voices[size_t(channel[c])].start < voices[size_t(channel[size_t(pick)])].start)
                    pick = long(c);
            }
            Voice& cut = voices[size_t(channel[size_t(pick)])];
            cut.end = start;
            result.playedToEnd[cut.request] = false;
        }
        voices.push_back({i, start, start + r.clip->Frames()});
        channel[size_t(pick)] = long(voices.size() - 1);
        int sounding = 0;
        for (long v : channel)
            sounding += v >= 0 && voices[size_t(v)].end > start;
        result.mostSounding = std::max(result.mostSounding, sounding);
    }

    // Sum in stereo (a mono clip feeds both sides) at the group volume of each frame.
    size_t frames = 0;
    for (const Voice& v : voices)
        frames = std::max(frames, v.end);
    std::vector<float> volume(frames, 1.0f);
    std::vector<float> mix(frames * 2, 0.0f);
    // Voices are stored in start order, so each fill overwrites the tail of the one before. Volume
    // 1 from frame 0 and 0.5 from frame 100 leave 1 in frames 0 to 99 and 0.5 after that, for the
    // older voice too.
    for (const Voice& v : voices)
        std::fill(volume.begin() + long(std::min(v.start, frames)), volume.end(),
                  requests[v.request].volume);
    for (const Voice& v : voices) {
        const AudioClip& clip = *requests[v.request].clip;
        const std::vector<int16_t>& s = clip.Samples();
        const int ch = clip.Channels();
        for (size_t f = v.start; f < v.end; ++f) {
            const size_t at = (f - v.start) * size_t(ch);
            const float g = volume[f] / 32768.0f;
            mix[2 * f] += float(s[at]) * g;
            // For a mono clip ch - 1 is 0, so the right side takes the same sample; for stereo it
            // takes the second of the pair.
            mix[2 * f + 1] += float(s[at + size_t(ch - 1)]) * g;
        }
    }
    for (float x : mix)
        result.peak = std::max(result.peak, std::fabs(x));
    return result;
}

}  // namespace qb
