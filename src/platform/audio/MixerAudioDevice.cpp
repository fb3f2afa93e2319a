#include "platform/audio/MixerAudioDevice.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/Wav.h"

namespace qb {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;
bool deviceOpen = false;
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
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(1 + kEffectChannels);
    // A reserved channel is never picked for "any free channel", so effects cannot take
    // the music's place.
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, kEffectChannels, kEffectGroup);
    deviceOpen = true;
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.Id());
    if (it != chunks_.end()) return it->second;
    // Going through WAV lets SDL convert rate and channels to whatever the device opened with.
    const std::vector<uint8_t> wav = EncodeWav(clip);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (chunk != nullptr) chunks_.emplace(clip.Id(), chunk);
    return chunk;
}

void MixerAudioDevice::PlayEffect(const AudioClip& clip, float volume) {
    effectVolume_ = std::clamp(volume, 0.0f, 1.0f);
    const int level = int(std::lround(effectVolume_ * MIX_MAX_VOLUME));
    for (int ch = 1; ch <= kEffectChannels; ++ch)
        Mix_Volume(ch, level);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;
    int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) channel = Mix_GroupOldest(kEffectGroup);  // all busy: cut the oldest
    Mix_PlayChannel(channel, chunk, 0);
}

void MixerAudioDevice::StopEffects() {
    Mix_HaltGroup(kEffectGroup);
}

void MixerAudioDevice::PlayMusic(const AudioClip& clip, bool loop) {
    Mix_HaltChannel(kMusicChannel);
    music_.clear();
    pendingMusic_.reset();
    if (!clip.Rendered()) {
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
    music_.clear();
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;
    Mix_Volume(kMusicChannel, MIX_MAX_VOLUME);
    if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) == kMusicChannel) music_ = clip.Name();
}

void MixerAudioDevice::StopMusic() {
    Mix_HaltChannel(kMusicChannel);
    pendingMusic_.reset();
    music_.clear();
}

std::string MixerAudioDevice::MusicClip() const {
    return pendingMusic_ || Mix_Playing(kMusicChannel) ? music_ : std::string();
}

int MixerAudioDevice::EffectsSounding() const {
    int count = 0;
    for (int ch = 1; ch <= kEffectChannels; ++ch)
        count += Mix_Playing(ch);
    return count;
}

}  // namespace qb
