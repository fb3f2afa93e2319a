// GCC 12 reports false -Warray-bounds faults inside nlohmann-json when it is built with
// JSON_DIAGNOSTICS (its string values under optimisation); the code here is not at fault.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/Synth.h"

namespace {

using Action = qb::SoundRecord::Action;

qb::AudioClip Tone(const std::string& name, const char* note = "C5", double seconds = 0.5) {
    nlohmann::json recipe = {
        {"voices", {{{"wave", "sine"}, {"note", note}, {"duration", seconds}}}}};
    std::string error;
    std::optional<qb::AudioClip> clip = qb::Synth::FromJson(recipe, name, name + ".json", error);
    EXPECT_TRUE(clip) << error;
    return *clip;
}

TEST(RecordingAudioDevice, RecordsEveryRequestInOrderWithVolumeAndLoop) {
    const qb::AudioClip star = Tone("Star"), coin = Tone("Coin_2"), music = Tone("Music");
    qb::RecordingAudioDevice device;
    double now = 1.5;
    device.SetClock([&now] { return now; });

    device.PlayMusic(music, true);
    device.PlayEffect(star, 0.5f);
    EXPECT_FLOAT_EQ(device.EffectVolume(), 0.5f);  // stays until the next request
    now = 2.0;
    device.PlayEffect(coin, 1.0f);
    device.PlayEffect(coin, 1.0f);
    device.StopEffects();
    device.StopMusic();

    const std::vector<qb::SoundRecord> expected = {
        {Action::PlayMusic, "Music", 1.0f, true, 1.5},
        {Action::PlayEffect, "Star", 0.5f, false, 1.5},
        {Action::PlayEffect, "Coin_2", 1.0f, false, 2.0},
        {Action::PlayEffect, "Coin_2", 1.0f, false, 2.0},
        {Action::StopEffects, "", 1.0f, false, 2.0},
        {Action::StopMusic, "", 1.0f, false, 2.0},
    };
    EXPECT_EQ(device.Records(), expected);

    const nlohmann::json json = device.RecordsJson();
    ASSERT_EQ(json.size(), expected.size());
    EXPECT_EQ(json[1], nlohmann::json({{"action", "effect"},
                                       {"clip", "Star"},
                                       {"volume", 0.5},
                                       {"loop", false},
                                       {"time", 1.5}}));
    EXPECT_EQ(json[5]["action"], "stop_music");
}

// The contract both backends keep; the mixer runs where SDL opens a device (the dummy
// driver under CTest counts).
class AudioBackends : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (std::string(GetParam()) == "recording") {
            device_ = std::make_unique<qb::RecordingAudioDevice>();
            return;
        }
        std::string error;
        device_ = qb::MixerAudioDevice::Create(error);
        if (!device_) GTEST_SKIP() << "no sound device: " << error;
    }

    std::unique_ptr<qb::AudioDevice> device_;
};

TEST_P(AudioBackends, TheMusicSlotHoldsOneClipAndANewOneReplacesIt) {
    const qb::AudioClip music = Tone("Music", "C4"), other = Tone("Other", "G4");
    const qb::AudioClip click = Tone("Button_Click_Tavik", "C6", 0.05);
    EXPECT_EQ(device_->MusicClip(), "");
    device_->PlayMusic(music, true);
    EXPECT_EQ(device_->MusicClip(), "Music");
    device_->PlayMusic(other, true);
    EXPECT_EQ(device_->MusicClip(), "Other");
    device_->PlayMusic(other, true);  // the same clip again restarts it, still one track
    EXPECT_EQ(device_->MusicClip(), "Other");

    // Effects neither stop nor replace the music.
    device_->PlayEffect(click, 0.5f);
    device_->StopEffects();
    EXPECT_EQ(device_->MusicClip(), "Other");
    EXPECT_FLOAT_EQ(device_->EffectVolume(), 0.5f);

    device_->StopMusic();
    EXPECT_EQ(device_->MusicClip(), "");
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioBackends, ::testing::Values("recording", "mixer"));

TEST(MixerAudioDevice, EffectsOverlapAndStopTogether) {
    std::string error;
    std::unique_ptr<qb::MixerAudioDevice> device = qb::MixerAudioDevice::Create(error);
    if (!device) GTEST_SKIP() << "no sound device: " << error;
    const qb::AudioClip bee = Tone("Bee_Attack", "A4", 2.0), music = Tone("Music", "C4", 2.0);
    device->PlayMusic(music, true);
    device->PlayEffect(bee, 1.0f);
    device->PlayEffect(bee, 1.0f);
    EXPECT_EQ(device->EffectsSounding(), 2);
    // More requests than channels cut the oldest effects instead of being dropped.
    for (int i = 0; i < qb::MixerAudioDevice::kEffectChannels + 3; ++i)
        device->PlayEffect(bee, 1.0f);
    EXPECT_EQ(device->EffectsSounding(), qb::MixerAudioDevice::kEffectChannels);
    EXPECT_EQ(device->MusicClip(), "Music");
    device->StopEffects();
    EXPECT_EQ(device->EffectsSounding(), 0);
    EXPECT_EQ(device->MusicClip(), "Music");

    // Music whose clip is still to render waits for Update instead of stalling the frame;
    // stopping it meanwhile means it never starts.
    device->StopMusic();
    const qb::AudioClip later = Tone("Music", "E4", 2.0), dropped = Tone("Other", "G4");
    device->PlayMusic(later, true);
    EXPECT_EQ(device->MusicClip(), "Music");
    device->Update();
    EXPECT_EQ(device->MusicClip(), "Music");
    later.Samples();
    device->Update();
    EXPECT_EQ(device->MusicClip(), "Music");
    device->PlayMusic(dropped, true);
    device->StopMusic();
    dropped.Samples();
    device->Update();
    EXPECT_EQ(device->MusicClip(), "");

    // Only one device at a time: the game has one mix.
    EXPECT_EQ(qb::MixerAudioDevice::Create(error), nullptr);
    EXPECT_EQ(error, "the sound device is already open");
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(AudioDevice, FallsBackToRecordingWithOneLogLineWhenNoDeviceOpens) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> lines;
    std::unique_ptr<qb::AudioDevice> device =
        qb::AudioDevice::Open([&lines](const std::string& line) { lines.push_back(line); });
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->BackendName(), "recording");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("audio: no sound device (", 0), 0u) << lines[0];
    device->PlayEffect(Tone("Draw"), 1.0f);  // and it takes requests as usual
    EXPECT_EQ(static_cast<qb::RecordingAudioDevice&>(*device).Records().size(), 1u);

    // Without a logger the fallback is silent, and never null.
    EXPECT_NE(qb::AudioDevice::Open(), nullptr);
}

TEST(AudioDevice, OpensSomeBackendWithTheDriverGiven) {
    // Under CTest SDL_AUDIODRIVER is "dummy", which may or may not open; either way the
    // device takes requests.
    std::unique_ptr<qb::AudioDevice> device = qb::AudioDevice::Open();
    ASSERT_NE(device, nullptr);
    const qb::AudioClip music = Tone("Music");
    device->PlayMusic(music, true);
    EXPECT_EQ(device->MusicClip(), "Music");
}

}  // namespace
