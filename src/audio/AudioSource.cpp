/*
 * Passes a channel's calls to the audio device according to its role; calls that do not fit the
 * role or precede Bind do nothing.
 */
#include "audio/AudioSource.h"

#include "platform/audio/AudioDevice.h"

void AudioSource::PlayOneShot(const qb::AudioClip& c) {
    if (device_ && role_ == Role::Effects) device_->PlayEffect(c, volume);
}

void AudioSource::Play() {
    if (device_ && role_ == Role::Music && clip) device_->PlayMusic(*clip, loop);
}

void AudioSource::Stop() {
    if (!device_) return;
    if (role_ == Role::Effects) {
        device_->StopEffects();
    } else {
        device_->StopMusic();
    }
}
