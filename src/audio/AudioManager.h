// The game's only sound service: named effects on an overlapping effect channel and one
// music track, each gated by the player's Sound and Music switches. One per run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class Button;
class Image;
class Slider;
}  // namespace qb

class AudioManager : public qb::Component {
  public:
    /// The live service; set on creation, cleared when it goes.
    static AudioManager* Instance;

    /// The clip library; empty at construction and filled on creation from the run's
    /// clips when the scene listed none.
    std::vector<std::shared_ptr<const qb::AudioClip>> audioClips;
    AudioSource audioSound{AudioSource::Role::Effects};
    AudioSource audioMusic{AudioSource::Role::Music};

    // Optional settings controls; stored by the Setup calls and read nowhere.
    qb::Ref<qb::Button> _btnMusic, _btnSound, _btnVibration;
    qb::Ref<qb::Slider> _sliderMusic, _sliderSound;
    qb::Ref<qb::Image> _imgMusic, _imgSound, _imgVibration;
    int _loop = 0;

    /// Plays a named effect once (never fails, never reports): silent while Sound is off,
    /// for unknown names and for the clip already assigned to the effect channel.
    void PlaySound(const std::string& clipName, int loopTimes, float soundVolume);
    /// PlaySound once through the live service; nothing when there is none (a scene run on
    /// its own, a test without sound).
    static void Play(const std::string& clipName, float soundVolume = 1.0f);
    /// The click every menu and HUD button makes, through Play.
    static void PlayClick();
    /// Starts the named clip on the music channel from its beginning if Music is on.
    void PlayMusic(const std::string& clipName);
    void StopMusic();
    /// Cuts every effect still sounding.
    void StopSound();
    /// First clip of audioClips whose name matches without regard to case, or null.
    std::shared_ptr<const qb::AudioClip> GetClip(const std::string& soundName) const;

    void SetupNewSound(qb::Button* button, qb::Image* image, qb::Slider* slider);
    void SetupNewMusic(qb::Button* button, qb::Image* image, qb::Slider* slider);
    void SetupNewVibration(qb::Button* button, qb::Image* image);
    void Loop(const std::shared_ptr<const qb::AudioClip>& clip, int times);
    static void PlayVibrate();
    void OnChangeSound();
    void OnChangeMusic();
    void ChangeImgSound();
    void ChangeImgMusic();
    void ChangeImgVibration();

    /// On creation: a second service destroys its object; the first binds the channels
    /// to the run's audio device and starts "Music". Must not rely on other objects' Start.
    void Awake() override;
    /// Clears Instance when it is this one.
    void OnDestroy() override;

  private:
    static bool SoundOn();
    static bool MusicOn();
};
