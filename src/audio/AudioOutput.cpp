/*
 * Gives the audio device its update at the end of each frame and turns recorded sound requests
 * into JSON. Components find the output through Of, which looks it up among the runtime's systems.
 */
#include "audio/AudioOutput.h"

#include "platform/app/Report.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Runtime.h"

void AudioOutput::EndFrame() {
    // The window's systems come first: this frame has been shown by now.
    if (renderClips_) {
        // Cleared first, so one request starts the background rendering once and later frames only
        // update the device.
        renderClips_ = false;
        clips_.RenderInBackground();
    }
    device_->Update();
}

AudioOutput* AudioOutput::Of(const qb::Runtime& rt) {
    return rt.GetSystem<AudioOutput>();
}

nlohmann::ordered_json AudioOutput::SoundsJson() const {
    auto out = nlohmann::ordered_json::array();
    // The cast yields null for a device of another kind, and the result is then an empty array,
    // not a JSON null.
    const auto* recorder = dynamic_cast<const qb::RecordingAudioDevice*>(device_.get());
    if (!recorder) return out;
    for (const qb::SoundRecord& r : recorder->Records()) {
        const char* action = "effect";
        switch (r.action) {
            case qb::SoundRecord::Action::PlayEffect:
                action = "effect";
                break;
            case qb::SoundRecord::Action::StopEffects:
                action = "stop_effects";
                break;
            case qb::SoundRecord::Action::PlayMusic:
                action = "music";
                break;
            case qb::SoundRecord::Action::StopMusic:
                action = "stop_music";
                break;
        }
        out.push_back({{"action", action},
                       {"clip", r.clip},
                       {"volume", qb::ReportNumber(r.volume)},
                       {"loop", r.loop},
                       {"time", qb::ReportNumber(r.time)}});
    }
    return out;
}
