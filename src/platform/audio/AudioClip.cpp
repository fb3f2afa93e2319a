/*
 * Keeps a clip's samples in a shared block that is filled at construction or rendered on first
 * read. Copies of a clip point at the same block, so one render serves them all. The ready flag is
 * stored after the samples are in place, so a reader that sees it set can use them without going
 * through the once_flag.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace qb {

namespace {
std::atomic<uint64_t> nextClipId{1};
}

struct AudioClip::Pcm {
    std::once_flag once;
    RenderSamples render;  // emptied once it has run
    std::vector<int16_t> samples;
    std::atomic<bool> ready{false};
};

AudioClip::AudioClip(std::string name, int channels, std::vector<int16_t> samples, int sampleRate)
    : AudioClip(std::move(name), channels, RenderSamples(), sampleRate) {
    pcm_->samples = std::move(samples);
    pcm_->ready = true;
}

AudioClip::AudioClip(std::string name, int channels, RenderSamples render, int sampleRate)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      pcm_(std::make_shared<Pcm>()),
      id_(nextClipId.fetch_add(1)) {
    pcm_->render = std::move(render);
}

const std::vector<int16_t>& AudioClip::Samples() const {
    static const std::vector<int16_t> kNone;
    if (!pcm_) return kNone;
    if (!pcm_->ready.load(std::memory_order_acquire)) {
        std::call_once(pcm_->once, [pcm = pcm_.get()] {
            if (pcm->render) pcm->samples = pcm->render();
            // Frees what the recipe captured. If the recipe throws, ready stays false and the next
            // call tries again.
            pcm->render = nullptr;
            pcm->ready.store(true, std::memory_order_release);
        });
    }
    return pcm_->samples;
}

bool AudioClip::Rendered() const {
    return !pcm_ || pcm_->ready.load(std::memory_order_acquire);
}

int AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : Samples())
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

double AudioClip::PeakDb() const {
    const int peak = Peak();
    if (peak == 0) return -std::numeric_limits<double>::infinity();
    // A peak of 16384 is half of full scale and gives about -6.02.
    return 20.0 * std::log10(peak / 32768.0);
}

}  // namespace qb
