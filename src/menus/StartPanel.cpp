/*
 * Shows the worn skin on the start panel and leads on to the level scene or the settings panel.
 */
#include "menus/StartPanel.h"

#include "audio/AudioManager.h"
#include "audio/UISetting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "progress/PrefManager.h"

void StartPanel::Awake() {
    if (!PrefManager::pref || !dog) return;
    if (auto skin = PrefManager::pref->CurrentSkin(); skin && !skin->icon.empty())
        dog->sprite = skin->icon;
}

void StartPanel::Play() {
    AudioManager::PlayClick();
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // The level is selected before the scene load is requested; without a PrefManager neither
    // happens and only the click is heard.
    pref->SetSelectedLevel(pref->CurrentLevel());
    runtime().scenes().LoadSceneAsync("GamePlay");
}

void StartPanel::OpenSettings() {
    AudioManager::PlayClick();
    UISetting* settings = runtime().FindObjectOfType<UISetting>(true);
    if (!settings) return;
    // Settings is told which object to return to before this panel hides.
    settings->uiGameplay = &gameObject();
    gameObject().SetActive(false);
    settings->gameObject().SetActive(true);
}
