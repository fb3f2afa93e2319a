/*
 * Turns key presses into panel steps or a level restart, finding its targets through UIPanel::Top
 * and the level singletons at the moment of the press.
 */
#include "menus/PanelKeys.h"

#include "level/GameController.h"
#include "level/UIController.h"
#include "menus/UIPanel.h"
#include "platform/core/Runtime.h"

void PanelKeys::Update() {
    qb::Runtime& rt = runtime();
    const qb::Input& input = rt.input();
    if (input.GetKeyDown("Escape") || input.GetKeyDown("ACBack")) {
        if (UIPanel* top = UIPanel::Top(rt)) top->Back();
    } else if (input.GetKeyDown("Return") || input.GetKeyDown("KeypadEnter")) {
        if (UIPanel* top = UIPanel::Top(rt)) top->PressMain();
    } else if (input.GetKeyDown("R")) {
        const GameController* gcon = GameController::gcon;
        if (gcon && !gcon->victory && UIController::uicon) {
            // R also works while PauseBox has the clock stopped, so normal speed is restored
            // before the restart.
            rt.clock().timeScale = 1.0f;
            UIController::uicon->ResetGame(false);
        }
    }
}
