// Sound output as the game sees it: a group of overlapping effect channels that share one
// volume, and one music slot. Backed by an SDL audio device and the game's own mixer, or by a
// recorder when there is no device.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace qb {

using AudioLog = std::function<void(const std::string&)>;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    /// Plays `clip` once on the effect group, over any effect still sounding. `volume`
    /// (0 to 1) becomes the volume of the whole group, for effects already sounding too,
    /// and stays until the next request. Main thread only.
    virtual void PlayEffect(const AudioClip& clip, float volume) = 0;
    /// Cuts every effect still sounding. Leaves the music alone.
    virtual void StopEffects() = 0;
    /// Puts `clip` in the music slot and starts it from its beginning, replacing whatever
    /// the slot held (even the same clip). Effects are not touched. A device may hold the
    /// start back until the clip has rendered; Update starts it then.
    virtual void PlayMusic(const AudioClip& clip, bool loop) = 0;
    /// Stops the music and empties the slot.
    virtual void StopMusic() = 0;

    /// Once a frame, main thread: starts music held back for its clip.
    virtual void Update() {}

    /// Name of the clip in the music slot, empty when none plays.
    virtual std::string MusicClip() const = 0;
    /// The effect group's volume as last requested (1 before any request).
    virtual float EffectVolume() const = 0;
    /// "mixer" or "recording".
    virtual std::string_view BackendName() const = 0;

    /// Opens the sound device (MixerAudioDevice). Without a usable device (none present,
    /// a bad SDL_AUDIODRIVER, CI) returns the recording backend instead and sends one
    /// line saying why to `log`. Never returns null.
    static std::unique_ptr<AudioDevice> Open(const AudioLog& log = {});
};

}  // namespace qb
