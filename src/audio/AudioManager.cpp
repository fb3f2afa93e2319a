/*
 * Plays named effects and one music track over two AudioSource channels, which Awake binds to the
 * device of the run's AudioOutput. The static Play and PlayClick reach the live component through
 * Instance. A request passes the player's switch, then the clip lookup, then its channel, and ends
 * silently at the first step that fails. Until Awake has bound the channels, they ignore what they
 * are given.
 */
#include "audio/AudioManager.h"

#include "audio/AudioOutput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/PrefManager.h"

AudioManager* AudioManager::Instance = nullptr;

void AudioManager::Play(const std::string& clipName, float soundVolume) {
    if (Instance) Instance->PlaySound(clipName, 1, soundVolume);
}

void AudioManager::PlayClick() {
    Play("Button_Click_Tavik");
}

namespace {

// Clip names are plain ASCII; folding only ASCII letters keeps multi-byte UTF-8 intact.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only A to Z move, by 32, so 'B' (66) becomes 'b' (98); bytes above 127 compare
        // unchanged.
        auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c); };
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

void AudioManager::Awake() {
    // A duplicate leaves before it touches Instance, the channels or the music, so the first
    // service plays on undisturbed.
    if (Instance && Instance != this) {
        runtime().Destroy(&gameObject());
        return;
    }
    Instance = this;
    if (AudioOutput* output = AudioOutput::Of(runtime())) {
        audioSound.Bind(&output->device());
        audioMusic.Bind(&output->device());
        if (audioClips.empty()) audioClips = output->clips().Clips();
    }
    // Nothing restarts the track when it ends, so it loops.
    audioMusic.loop = true;
    // The loop flag has to be set by now, because the channel hands it to the device at the moment
    // it starts. If Music is off nothing starts here, and UISetting calls PlayMusic when the
    // player switches it on.
    PlayMusic("Music");
}

void AudioManager::OnDestroy() {
    // A duplicate is destroyed too, and without this test it would clear the pointer to the
    // service still in use.
    if (Instance == this) Instance = nullptr;
}

void AudioManager::PlaySound(const std::string& clipName, int loopTimes, float soundVolume) {
    if (!SoundOn()) return;
    if (audioSound.clip && audioSound.clip->Name() == clipName) return;
    std::shared_ptr<const qb::AudioClip> clip = GetClip(clipName);
    if (!clip) return;
    // Set before PlayOneShot, which takes its volume from the channel.
    audioSound.volume = soundVolume;
    if (loopTimes <= 1) {
        audioSound.PlayOneShot(*clip);
        return;
    }
    // Repeated playback is only prepared: the clip is assigned, nothing starts.
    _loop = 0;
    audioSound.clip = clip;
}

void AudioManager::PlayMusic(const std::string& clipName) {
    if (!MusicOn()) return;
    std::shared_ptr<const qb::AudioClip> clip = GetClip(clipName);
    if (!clip) return;
    audioMusic.clip = clip;
    audioMusic.Play();
}

void AudioManager::StopMusic() {
    audioMusic.Stop();
}

void AudioManager::StopSound() {
    audioSound.Stop();
}

std::shared_ptr<const qb::AudioClip> AudioManager::GetClip(const std::string& soundName) const {
    for (const auto& clip : audioClips) {
        if (clip && SameIgnoringCase(clip->Name(), soundName)) return clip;
    }
    return nullptr;
}

void AudioManager::SetupNewSound(qb::Button* button, qb::Image* image, qb::Slider* slider) {
    _btnSound = button;
    _imgSound = image;
    _sliderSound = slider;
}

void AudioManager::SetupNewMusic(qb::Button* button, qb::Image* image, qb::Slider* slider) {
    _btnMusic = button;
    _imgMusic = image;
    _sliderMusic = slider;
}

void AudioManager::SetupNewVibration(qb::Button* button, qb::Image* image) {
    _btnVibration = button;
    _imgVibration = image;
}

void AudioManager::Loop(const std::shared_ptr<const qb::AudioClip>&, int) {}
void AudioManager::PlayVibrate() {}
void AudioManager::OnChangeSound() {}
void AudioManager::OnChangeMusic() {}
void AudioManager::ChangeImgSound() {}
void AudioManager::ChangeImgMusic() {}
void AudioManager::ChangeImgVibration() {}

// The switches live in the progress store and are read on every request; without a store
// (a bare test scene) both count as on, their default.
bool AudioManager::SoundOn() {
    // With no store the left side is already true, so the null pointer is never followed.
    return !PrefManager::pref || PrefManager::pref->Sound();
}

bool AudioManager::MusicOn() {
    return !PrefManager::pref || PrefManager::pref->Music();
}
