#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qb {

namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, int channels, std::vector<int16_t> samples, int sampleRate)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)),
      id_(nextClipId.fetch_add(1)) {}

int AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : samples_)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

double AudioClip::PeakDb() const {
    const int peak = Peak();
    if (peak == 0) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(peak / 32768.0);
}

}  // namespace qb
