/*
 * Each frame lowers the clock's target rate while the level waits and otherwise restores the
 * remembered one.
 */
#include "level/WaitingFrameRate.h"

#include <algorithm>

#include "level/GameController.h"
#include "platform/core/Runtime.h"

bool WaitingFrameRate::Waiting() const {
    const GameController* game = GameController::gcon;
    return game != nullptr && !game->prepare && !game->playing && !game->victory &&
           !game->pausing && !game->levelFailed() && !rt_.input().rawHeld() && !rt_.input().rawUp();
}

void WaitingFrameRate::AfterInput() {
    int& rate = rt_.clock().targetFrameRate;
    // A rate of 30 may be this class's own, so it is not remembered: 60 becomes 30, then 60 again.
    if (rate != kWaitingRate) usualRate_ = rate;
    if (Waiting()) {
        rate = usualRate_ > 0 ? std::min(usualRate_, kWaitingRate) : kWaitingRate;
    } else if (usualRate_ > 0) {
        rate = usualRate_;
    }
}
