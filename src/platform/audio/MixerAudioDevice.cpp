/*
 * Connects the game's calls to a ChannelMixer that SDL's audio thread drains through Pull. The
 * calls touch mix_ only while holding the device's lock, which SDL also holds around the callback,
 * so the two never overlap. The callback reads none of music_, pendingMusic_ and effectVolume_,
 * which belong to the thread calling the device. Music whose clip has not rendered waits in
 * pendingMusic_ until Update finds it ready.
 */
#include "platform/audio/MixerAudioDevice.h"

#include "platform/core/SdlLibrary.h"

#include <algorithm>

namespace qb {

namespace {

bool deviceOpen = false;

// Holds the device's lock for a scope: the audio thread mixes between these.
class AudioLock {
  public:
    explicit AudioLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~AudioLock() { SDL_UnlockAudioDevice(device_); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Create(std::string& error) {
    if (deviceOpen) {
        error = "the sound device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Built with device 0 so that, if opening fails, the destructor does nothing and the subsystem
    // is quit just once, below. The object has to exist first because the callback receives its
    // address.
    std::unique_ptr<MixerAudioDevice> self(new MixerAudioDevice(0));
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &MixerAudioDevice::Pull;
    want.userdata = self.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts the mix to the hardware's rate and format itself.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    self->device_ = device;
    deviceOpen = true;
    // SDL opens a device paused; the callback starts running from here, after device_ is set.
    SDL_PauseAudioDevice(device, 0);
    return self;
}

MixerAudioDevice::MixerAudioDevice(uint32_t device) : device_(device) {}

MixerAudioDevice::~MixerAudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for the audio thread
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

// A stereo frame of 16-bit samples takes 4 bytes, so a request for 4096 bytes mixes 1024 frames.
void MixerAudioDevice::Pull(void* self, uint8_t* stream, int bytes) {
    static_cast<MixerAudioDevice*>(self)->mix_.Mix(reinterpret_cast<int16_t*>(stream),
                                                   static_cast<size_t>(bytes) / 4);
}

void MixerAudioDevice::PlayEffect(const AudioClip& clip, float volume) {
    effectVolume_ = std::clamp(volume, 0.0f, 1.0f);
    clip.Samples();  // renders a clip not heard before, outside the lock
    AudioLock lock(device_);
    mix_.SetEffectVolume(effectVolume_);
    mix_.PlayEffect(clip);
}

void MixerAudioDevice::StopEffects() {
    AudioLock lock(device_);
    mix_.StopEffects();
}

void MixerAudioDevice::PlayMusic(const AudioClip& clip, bool loop) {
    {
        AudioLock lock(device_);
        mix_.StopMusic();
    }
    music_.clear();
    pendingMusic_.reset();
    if (!clip.Rendered()) {
        // Nothing here renders the clip; Update only checks whether that has happened. The name is
        // set now so that MusicClip already reports it.
        pendingMusic_ = clip;
        pendingLoop_ = loop;
        music_ = clip.Name();
        return;
    }
    StartMusic(clip, loop);
}

void MixerAudioDevice::Update() {
    if (!pendingMusic_ || !pendingMusic_->Rendered()) return;
    const AudioClip clip = std::move(*pendingMusic_);
    pendingMusic_.reset();
    StartMusic(clip, pendingLoop_);
}

void MixerAudioDevice::StartMusic(const AudioClip& clip, bool loop) {
    AudioLock lock(device_);
    mix_.PlayMusic(clip, loop);
    music_ = mix_.MusicSounding() ? clip.Name() : std::string();
}

void MixerAudioDevice::StopMusic() {
    {
        AudioLock lock(device_);
        mix_.StopMusic();
    }
    pendingMusic_.reset();
    music_.clear();
}

// Music that does not loop can end on the audio thread while music_ still holds its name, so the
// mixer is asked whether it still sounds. Pending music is reported before it sounds.
std::string MixerAudioDevice::MusicClip() const {
    if (pendingMusic_) return music_;
    AudioLock lock(device_);
    return mix_.MusicSounding() ? music_ : std::string();
}

int MixerAudioDevice::EffectsSounding() const {
    AudioLock lock(device_);
    return mix_.EffectsSounding();
}

}  // namespace qb
