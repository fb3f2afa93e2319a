// The real audio backend: an SDL audio device whose thread pulls the game's own mix
// (ChannelMixer: one music slot, a group of effect channels that overlap and share one
// volume). Clips play straight from their samples; SDL converts the mix to whatever the
// hardware takes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ChannelMixer.h"

namespace qb {

class MixerAudioDevice : public AudioDevice {
  public:
    static constexpr int kEffectChannels = 16;

    /// Opens the default sound device, or returns null with SDL's reason in `error`.
    /// Destroy the device before SDL_Quit. Only one may be open at a time in a process.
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
    explicit MixerAudioDevice(uint32_t device);
    static void Pull(void* self, uint8_t* stream, int bytes);
    void StartMusic(const AudioClip& clip, bool loop);

    uint32_t device_ = 0;
    ChannelMixer mix_{kEffectChannels};  // touched under the device's lock
    // Music asked for while its clip was still rendering elsewhere: starting it then
    // would stall the frame, so Update starts it once the samples are there.
    std::optional<AudioClip> pendingMusic_;
    bool pendingLoop_ = false;
    std::string music_;
    float effectVolume_ = 1.0f;
};

}  // namespace qb
