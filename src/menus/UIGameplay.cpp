/*
 * Wires the start panel's buttons and leaves the panel in different ways. Panels held as
 * references go through SwitchTo, which hides this object first; panels of screen files hide it
 * only once they are shown; the shop is handed to MainMenu, and Play loads another scene.
 */
#include "menus/UIGameplay.h"

#include "menus/MainMenu.h"
#include "menus/MenuSound.h"
#include "menus/ScreenPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "progress/PrefManager.h"

void UIGameplay::Awake() {
    if (PrefManager::pref) uiSkin = PrefManager::pref->shopPop;
    menus::OnClickWithSound(btnSelectMap, this, &UIGameplay::SelectMap);
    menus::OnClickWithSound(btnSkin, this, &UIGameplay::OpenSkin);
    menus::OnClickWithSound(btnSettings, this, &UIGameplay::OpenSettings);
    menus::OnClickWithSound(btnPlay, this, &UIGameplay::Play);
    menus::OnClickWithSound(btnDaily, this, &UIGameplay::OpenDaily);
    menus::OnClickWithSound(btnImport, this, &UIGameplay::OpenImport);
    menus::OnClickWithSound(btnCreate, this, &UIGameplay::OpenEditor);
}

void UIGameplay::OpenDaily() {
    // Hidden only when ShowScreenPanel reports success, so a panel that can't be shown doesn't
    // leave the screen empty.
    if (menus::ShowScreenPanel(runtime(), "Daily", "UIDaily")) gameObject().SetActive(false);
}

void UIGameplay::OpenEditor() {
    if (menus::ShowScreenPanel(runtime(), "Editor", "UIEditor")) gameObject().SetActive(false);
}

void UIGameplay::OpenImport() {
    if (menus::ShowScreenPanel(runtime(), "Import", "UIImport")) gameObject().SetActive(false);
}

void UIGameplay::SelectMap() {
    SwitchTo(uiSelectMap.get());
}

void UIGameplay::OpenSkin() {
    if (MainMenu::main) MainMenu::main->OpenShop();
}

void UIGameplay::OpenSettings() {
    SwitchTo(uiSettings.get());
}

void UIGameplay::Play() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    if (pref->MapStars.Empty()) {
        SwitchTo(uiSelectMap.get());
        return;
    }
    // The selection is stored before the load starts, so the level scene can find the level it has
    // to run.
    pref->SetSelectedLevel(pref->CurrentLevel());
    runtime().scenes().LoadSceneAsync("GamePlay");
}

void UIGameplay::SwitchTo(qb::GameObject* panel) {
    gameObject().SetActive(false);
    if (panel) panel->SetActive(true);
}
