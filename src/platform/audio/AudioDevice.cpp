/*
 * Picks the sound backend: the mixer if it can be created, otherwise a recorder, with the reason
 * sent to the log function when one was given.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/RecordingAudioDevice.h"

namespace qb {

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioLog& log) {
    std::string error;
    if (std::unique_ptr<AudioDevice> mixer = MixerAudioDevice::Create(error)) return mixer;
    if (log) log("audio: no sound device (" + error + "), sounds are recorded, not played");
    return std::make_unique<RecordingAudioDevice>();
}

}  // namespace qb
