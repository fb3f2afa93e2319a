// One playback channel of the sound service: the effect group or the music slot of the
// audio device, with the clip assigned to it and its volume.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

namespace qb {
class AudioDevice;
}

class AudioSource {
  public:
    enum class Role { Effects, Music };

    explicit AudioSource(Role role) : role_(role) {}

    /// The device this channel plays on; null makes every call silent. The device belongs
    /// to the runtime's AudioOutput, which outlives every component.
    void Bind(qb::AudioDevice* device) { device_ = device; }

    std::shared_ptr<const qb::AudioClip> clip;  // the assigned clip; one-shots leave it alone
    float volume = 1.0f;
    bool loop = false;

    /// Effects only: plays `c` once over whatever still sounds, at this channel's volume.
    void PlayOneShot(const qb::AudioClip& c);
    /// Starts the assigned clip from its beginning (music only; effects have no such play).
    void Play();
    /// Cuts what the channel is playing.
    void Stop();

  private:
    Role role_;
    qb::AudioDevice* device_ = nullptr;
};
