// GCC 12 reports false -Warray-bounds faults inside nlohmann-json when it is built with
// JSON_DIAGNOSTICS (its string values under optimisation); the code here is not at fault.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include "platform/audio/RecordingAudioDevice.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace qb {

// Appends one record; the four requests differ only in the fields they pass, with an empty name
// and volume 1 as fillers for the stops.
void RecordingAudioDevice::Add(SoundRecord::Action action, const std::string& clip, float volume,
                               bool loop) {
    records_.push_back({action, clip, volume, loop, clock_ ? clock_() : 0.0});
}

void RecordingAudioDevice::PlayEffect(const AudioClip& clip, float volume) {
    // Clamped as the mixer device does it, so a request for 1.5 is recorded as 1.
    effectVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Add(SoundRecord::Action::PlayEffect, clip.Name(), effectVolume_, false);
}

void RecordingAudioDevice::StopEffects() {
    Add(SoundRecord::Action::StopEffects, "", 1.0f, false);
}

// Nothing plays here, so even music that does not loop stays in music_ until StopMusic or another
// PlayMusic.
void RecordingAudioDevice::PlayMusic(const AudioClip& clip, bool loop) {
    music_ = clip.Name();
    Add(SoundRecord::Action::PlayMusic, clip.Name(), 1.0f, loop);
}

void RecordingAudioDevice::StopMusic() {
    music_.clear();
    Add(SoundRecord::Action::StopMusic, "", 1.0f, false);
}

nlohmann::json RecordingAudioDevice::RecordsJson() const {
    // Indexed by the value of SoundRecord::Action, so the order must match the enum's: StopMusic
    // is 3 and gives "stop_music". A new action needs its name here too, or the index runs past
    // the array.
    static const char* names[] = {"effect", "stop_effects", "music", "stop_music"};
    nlohmann::json out = nlohmann::json::array();
    for (const SoundRecord& r : records_) {
        out.push_back({{"action", names[int(r.action)]},
                       {"clip", r.clip},
                       {"volume", r.volume},
                       {"loop", r.loop},
                       {"time", r.time}});
    }
    return out;
}

}  // namespace qb
