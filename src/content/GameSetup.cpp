#include "content/GameSetup.h"

#include <memory>

#include "audio/AudioComponents.h"
#include "audio/AudioManager.h"
#include "audio/AudioOutput.h"
#include "content/EngineComponents.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Runtime.h"

namespace content {

namespace {

// Headless runs record their sounds so the same input gives the same report; a window
// plays them, or records them too when the machine has no usable sound device.
bool InstallAudio(qb::Runtime& rt, qb::Report& report, std::string& error) {
    qb::ClipLibrary clips;
    if (!clips.LoadFolder()) {
        error = clips.Errors().front();
        return false;
    }
    std::unique_ptr<qb::AudioDevice> device;
    if (rt.headless) {
        auto recorder = std::make_unique<qb::RecordingAudioDevice>();
        recorder->SetClock([&rt] { return rt.clock().time; });
        device = std::move(recorder);
    } else {
        device = qb::AudioDevice::Open([&rt](const std::string& line) { rt.log().Info(line); });
        if (auto* recorder = dynamic_cast<qb::RecordingAudioDevice*>(device.get())) {
            recorder->SetClock([&rt] { return rt.clock().time; });
        }
    }
    rt.AddSystem(std::make_unique<AudioOutput>(std::move(device), std::move(clips)));
    report.AddSection("sounds", [](qb::Runtime& r) {
        const AudioOutput* output = AudioOutput::Of(r);
        return output ? output->SoundsJson() : qb::Report::Json::array();
    });
    return true;
}

}  // namespace

bool InstallGame(qb::Runtime& rt, const qb::LaunchOptions& /*options*/, qb::Report& report,
                 qb::AppHooks& /*hooks*/, std::string& error) {
    RegisterEngineComponents();
    RegisterAudioComponents();
    if (!InstallAudio(rt, report, error)) return false;
    rt.scenes().Register("Sandbox", [](qb::Runtime& r) {
        // The run's managers live on one object that survives scene loads.
        qb::GameObject* managers = r.CreateObject("Managers");
        r.DontDestroyOnLoad(managers);
        managers->AddComponent<AudioManager>();
        r.CreateObject("Ground");
    });
    return true;
}

std::string LaunchScene(const qb::LaunchOptions& options) {
    return options.scene.empty() ? "Sandbox" : options.scene;
}

}  // namespace content
