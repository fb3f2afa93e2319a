/*
 * Latches onto the first controller passed to Begin and stores its handle, against which For
 * compares whoever asks later. Numbers are copied from that controller by Capture, and ToJson
 * copies them afresh before writing the report.
 */
#include "level/LevelRunRecord.h"

#include "level/GameController.h"
#include "platform/core/Runtime.h"

LevelRunRecord* LevelRunRecord::Current() {
    qb::Runtime* rt = qb::Runtime::Current();
    return rt ? rt->GetSystem<LevelRunRecord>() : nullptr;
}

LevelRunRecord* LevelRunRecord::For(const GameController* controller) {
    LevelRunRecord* record = Current();
    if (!record || !controller || !record->begun_) return nullptr;
    return record->owner_ == controller->handle() ? record : nullptr;
}

void LevelRunRecord::Begin(const GameController& controller) {
    if (begun_) return;
    begun_ = true;
    owner_ = controller.handle();
}

// Overwrites only the values the controller holds; outcome, bees, dogs, panels and levelError keep
// what was put in them.
void LevelRunRecord::Capture(const GameController& controller) {
    level = controller.level;
    stars = controller.starGet;
    attackTime = controller._setTime;
    timeLeft = controller.timeLeft;
    goldEarn = controller.goldEarn;
}

qb::Report::Json LevelRunRecord::ToJson() {
    // The recorded controller may still be alive at the end of the run.
    if (begun_) {
        // If the handle yields no controller, the values of the last Capture are reported.
        if (auto* live = dynamic_cast<GameController*>(qb::ResolveHandle(owner_))) {
            Capture(*live);
        }
    }
    qb::Report::Json j;
    j["level"] = level;
    j["outcome"] = outcome;
    j["stars"] = stars;
    j["attackTime"] = qb::ReportNumber(attackTime);
    j["timeLeft"] = qb::ReportNumber(timeLeft);
    j["goldEarn"] = goldEarn;
    j["bees"] = bees;
    j["dogs"] = dogs;
    j["panels"] = panels;
    j["levelError"] = levelError;
    return j;
}
