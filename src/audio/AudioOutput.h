// The run's sound output: the audio device and the clips made from assets/sounds.
// Installed once per runtime as a system so every AudioManager of the run finds them.
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/EngineSystem.h"

namespace qb {
class Runtime;
}

class AudioOutput : public qb::EngineSystem {
  public:
    AudioOutput(std::unique_ptr<qb::AudioDevice> device, qb::ClipLibrary clips)
        : device_(std::move(device)), clips_(std::move(clips)) {}

    /// The output of the runtime, or null when the game installed none (bare tests).
    static AudioOutput* Of(const qb::Runtime& rt);

    qb::AudioDevice& device() { return *device_; }
    /// Has the clips rendered on a worker thread once the first frame is out, so the
    /// synth keeps off the start's path and its samples out of the start's memory.
    void RenderClipsAfterFirstFrame() { renderClips_ = true; }
    /// Lets the device start music that waited for its clip.
    void EndFrame() override;
    const qb::ClipLibrary& clips() const { return clips_; }

    /// For the report: every request that reached a recording device, oldest first, as
    /// {"action", "clip", "volume", "loop", "time"}; empty for a real device.
    nlohmann::ordered_json SoundsJson() const;

  private:
    std::unique_ptr<qb::AudioDevice> device_;
    qb::ClipLibrary clips_;
    bool renderClips_ = false;
};
