/*
 * Pauses a level by tying the clock and the controller's pausing flag to the box's visibility.
 * Open and the button methods only switch the object on or off; OnEnable and OnDisable do the
 * pausing, so whatever hides the box also restarts the clock.
 */
#include "menus/PauseBox.h"

#include "level/GameController.h"
#include "level/UIController.h"
#include "menus/MenuSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"

void PauseBox::Awake() {
    menus::OnClickWithSound(btnResume, this, &PauseBox::Resume);
    menus::OnClickWithSound(btnRestart, this, &PauseBox::Restart);
    menus::OnClickWithSound(btnHome, this, &PauseBox::Home);
}

bool PauseBox::Open() {
    const GameController* gcon = GameController::gcon;
    if (!gcon || gcon->victory || gcon->pausing || gameObject().activeSelf()) return false;
    gameObject().SetActive(true);
    return true;
}

void PauseBox::OnEnable() {
    runtime().clock().timeScale = 0.0f;
    if (GameController::gcon) GameController::gcon->pausing = true;
}

void PauseBox::OnDisable() {
    runtime().clock().timeScale = 1.0f;
    // UIController settles the flag when there is one; otherwise it is cleared directly.
    if (UIController::uicon) {
        UIController::uicon->_CheckPausing();
    } else if (GameController::gcon) {
        GameController::gcon->pausing = false;
    }
}

void PauseBox::Resume() {
    gameObject().SetActive(false);
}

void PauseBox::Restart() {
    // Hidden first, so the clock is running again before the reset is asked for.
    gameObject().SetActive(false);
    if (UIController::uicon) UIController::uicon->ResetGame(false);
}

void PauseBox::Home() {
    gameObject().SetActive(false);
    if (UIController::uicon) UIController::uicon->LoadSceneLoading();
}
