/*
 * Runs the settings panel: Awake wires the buttons, and a press on music or sound calls
 * UpdateMusic or UpdateSound with true. That flips the switch in PrefManager, acts on the
 * AudioManager and shows the matching icon. OnEnable calls the same methods with false, so opening
 * the panel refreshes the icons without changing a switch or the playback.
 */
#include "audio/UISetting.h"

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "progress/PrefManager.h"

namespace {

void Show(const qb::Ref<qb::GameObject>& object, bool visible) {
    if (qb::GameObject* go = object.get()) go->SetActive(visible);
}

}  // namespace

void UISetting::Awake() {
    // The listeners capture this reference instead of a bare pointer, so each can check that the
    // panel still exists before using it.
    qb::Ref<UISetting> self(this);
    if (qb::Button* back = btnBack.get()) {
        back->AddListener([self] {
            AudioManager::PlayClick();
            if (!self) return;
            self->gameObject().SetActive(false);
            Show(self->uiGameplay, true);
        });
    }
    if (qb::Button* music = btnMusic.get()) {
        music->AddListener([self] {
            AudioManager::PlayClick();
            if (self) self->UpdateMusic(true);
        });
    }
    if (qb::Button* sound = btnSound.get()) {
        sound->AddListener([self] {
            // Plays before the switch flips, so the click can be heard when turning Sound off but
            // is silent when turning it on.
            AudioManager::PlayClick();
            if (self) self->UpdateSound(true);
        });
    }
}

void UISetting::OnEnable() {
    UpdateMusic(false);
    UpdateSound(false);
}

void UISetting::UpdateMusic(bool updateValue) {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // Must come before PlayMusic, which reads the same switch and would refuse to start while it
    // is still off.
    if (updateValue) pref->SetMusic(!pref->Music());
    if (pref->Music()) {
        if (updateValue) {
            runtime().log().Info("play music true");
            if (AudioManager::Instance) AudioManager::Instance->PlayMusic("Music");
        }
        Show(icMusicOff, false);
        Show(icMusicOn, true);
    } else {
        if (updateValue && AudioManager::Instance) AudioManager::Instance->StopMusic();
        Show(icMusicOff, true);
        Show(icMusicOn, false);
    }
}

void UISetting::UpdateSound(bool updateValue) {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    if (updateValue) pref->SetSound(!pref->Sound());
    if (pref->Sound()) {
        // Effects are cut when switched on, not off: nothing can start while they are off.
        if (updateValue && AudioManager::Instance) AudioManager::Instance->StopSound();
        Show(icSoundOff, false);
        Show(icSoundOn, true);
    } else {
        Show(icSoundOff, true);
        Show(icSoundOn, false);
    }
}
