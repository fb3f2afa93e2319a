// One playable sound: interleaved 16-bit PCM with its name, rate and channel count.
// Clips are immutable once made, so devices may cache converted copies by id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qb {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    /// `samples` holds frames of `channels` interleaved values; `channels` is 1 or 2.
    AudioClip(std::string name, int channels, std::vector<int16_t> samples,
              int sampleRate = kSampleRate);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    size_t Frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    double Seconds() const { return sampleRate_ > 0 ? double(Frames()) / sampleRate_ : 0.0; }
    /// Largest absolute sample value, 0 to 32768.
    int Peak() const;
    /// Peak level in dBFS (0 is full scale); -inf for silence.
    double PeakDb() const;
    /// Distinct for every clip made; copies share it, as they share the content.
    uint64_t Id() const { return id_; }

  private:
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = kSampleRate;
    std::vector<int16_t> samples_;
    uint64_t id_ = 0;
};

}  // namespace qb
