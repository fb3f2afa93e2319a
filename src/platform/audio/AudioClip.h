// One playable sound: interleaved 16-bit PCM with its name, rate and channel count.
// Clips are immutable once made, so devices may cache converted copies by id. A clip may
// be made from a recipe that renders its samples on first use, so naming and requesting
// sounds costs nothing until something has to be heard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qb {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;
    using RenderSamples = std::function<std::vector<int16_t>()>;

    AudioClip() = default;
    /// `samples` holds frames of `channels` interleaved values; `channels` is 1 or 2.
    AudioClip(std::string name, int channels, std::vector<int16_t> samples,
              int sampleRate = kSampleRate);
    /// A clip whose samples `render` makes the first time anything reads them, once, on
    /// whichever thread asks first; other threads asking meanwhile wait for that result.
    AudioClip(std::string name, int channels, RenderSamples render, int sampleRate = kSampleRate);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    /// Renders the samples first if they are not made yet.
    const std::vector<int16_t>& Samples() const;
    /// True once the samples are made, so reading them will not wait.
    bool Rendered() const;
    size_t Frames() const { return channels_ > 0 ? Samples().size() / channels_ : 0; }
    double Seconds() const { return sampleRate_ > 0 ? double(Frames()) / sampleRate_ : 0.0; }
    /// Largest absolute sample value, 0 to 32768.
    int Peak() const;
    /// Peak level in dBFS (0 is full scale); -inf for silence.
    double PeakDb() const;
    /// Distinct for every clip made; copies share it, as they share the content.
    uint64_t Id() const { return id_; }

  private:
    struct Pcm;

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = kSampleRate;
    std::shared_ptr<Pcm> pcm_;  // shared by copies; null for an empty clip
    uint64_t id_ = 0;
};

}  // namespace qb
