#include "level/GameController.h"

#include "platform/core/Runtime.h"

GameController* GameController::gcon = nullptr;

void GameController::Awake() {
    gcon = this;
    playing = false;
    victory = false;
    prepare = true;
    timeCD = 0.05f;
}

void GameController::OnDestroy() {
    if (gcon == this) gcon = nullptr;
}

void GameController::FixedUpdate() {
    if (prepare) {
        if (timeCD > 0.0f) {
            timeCD -= qb::Time().fixedDeltaTime;
        } else {
            prepare = false;
        }
        if (prepare) return;
    }
}

void GameController::StartGame() {
    playing = true;
}
