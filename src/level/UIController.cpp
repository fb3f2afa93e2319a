#include "level/UIController.h"

#include "level/GameController.h"

UIController* UIController::uicon = nullptr;

void UIController::Awake() {
    uicon = this;
}

void UIController::OnDestroy() {
    if (uicon == this) uicon = nullptr;
}

void UIController::_CheckLineLength(float /*length*/) {
    // The star bars that grade the length come with the in-level HUD.
}

void UIController::StartGame() {
    GameController* gcon = GameController::gcon;
    if (gcon && !gcon->DrewLines.empty()) gcon->StartGame();
}
