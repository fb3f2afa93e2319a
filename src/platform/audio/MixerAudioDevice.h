// The real audio backend on SDL2_mixer: channel 0 is kept for the music, the others form
// the effect group, whose channels overlap and share one volume.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace qb {

class MixerAudioDevice : public AudioDevice {
  public:
    static constexpr int kEffectChannels = 16;

    /// Opens the default sound device, or returns null with SDL's reason in `error`.
    /// Destroy the device before SDL_Quit.
    /// Only one may be open at a time in a process.
    static std::unique_ptr<MixerAudioDevice> Create(std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    void PlayEffect(const AudioClip& clip, float volume) override;
    void StopEffects() override;
    void PlayMusic(const AudioClip& clip, bool loop) override;
    void StopMusic() override;
    void Update() override;
    std::string MusicClip() const override;
    float EffectVolume() const override { return effectVolume_; }
    std::string_view BackendName() const override { return "mixer"; }

    /// Effect channels sounding right now.
    int EffectsSounding() const;

  private:
    MixerAudioDevice() = default;
    // The clip converted to the device's format, made on first use and kept.
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    void StartMusic(const AudioClip& clip, bool loop);

    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
    // Music asked for while its clip was still rendering elsewhere: starting it then
    // would stall the frame, so Update starts it once the samples are there.
    std::optional<AudioClip> pendingMusic_;
    bool pendingLoop_ = false;
    std::string music_;
    float effectVolume_ = 1.0f;
};

}  // namespace qb
