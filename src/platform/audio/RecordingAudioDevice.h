// The audio backend of headless runs and tests: plays nothing and keeps every request,
// in order, so a report or a test can say which sounds the game asked for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/AudioDevice.h"

namespace qb {

struct SoundRecord {
    enum class Action { PlayEffect, StopEffects, PlayMusic, StopMusic };
    Action action = Action::PlayEffect;
    std::string clip;     // empty for the stops
    float volume = 1.0f;  // the effect group's volume for effects; 1 for music
    bool loop = false;
    double time = 0.0;  // from the clock, if one is set

    bool operator==(const SoundRecord&) const = default;
};

class RecordingAudioDevice : public AudioDevice {
  public:
    void PlayEffect(const AudioClip& clip, float volume) override;
    void StopEffects() override;
    void PlayMusic(const AudioClip& clip, bool loop) override;
    void StopMusic() override;
    std::string MusicClip() const override { return music_; }
    float EffectVolume() const override { return effectVolume_; }
    std::string_view BackendName() const override { return "recording"; }

    /// Stamps later records with the clock's time (game seconds, say); unset stamps 0.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    /// Every request so far, oldest first.
    const std::vector<SoundRecord>& Records() const { return records_; }
    /// The records as a JSON array of {"action", "clip", "volume", "loop", "time"}, with
    /// actions "effect", "stop_effects", "music" and "stop_music".
    nlohmann::json RecordsJson() const;

  private:
    void Add(SoundRecord::Action action, const std::string& clip, float volume, bool loop);

    std::vector<SoundRecord> records_;
    std::function<double()> clock_;
    std::string music_;
    float effectVolume_ = 1.0f;
};

}  // namespace qb
