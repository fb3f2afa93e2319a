/*
 * Offers the level's reference line as a hint, and keeps the bulb button and the ghost line in
 * step with the attempt. A request passes through the rewarded video, or straight to TakeHint,
 * which just marks the hint as taken on the LevelVisit. LateUpdate reads that mark each frame and
 * creates or destroys the ghost to match, so the two paths share no other state.
 */
#include "level/HintControls.h"

#include "drawing/DrawingManager.h"
#include "level/AttemptCalls.h"
#include "level/AttemptRecorder.h"
#include "level/CustomLevel.h"
#include "level/GameController.h"
#include "level/LevelContainter.h"
#include "level/LevelVisit.h"
#include "level/ReferenceSolution.h"
#include "platform/core/Runtime.h"
#include "progress/PrefManager.h"
#include "services/AdReward.h"
#include "services/AppLovinInitializer.h"
#include "services/LogEventManager.h"

namespace {

// A stroke has begun in this scene (drawing stays closed for the rest of the attempt).
bool StrokeStarted(const GameController& gcon) {
    // DrewLines holds finished lines, so the name of the drawing's last line is tested as well.
    const DrawingManager* drawing = DrawingManager::instance;
    return gcon.playing || gcon.victory || !gcon.DrewLines.empty() ||
           (drawing && !drawing->lastLineName().empty());
}

bool Watching() {
    const AttemptRecorder* recorder = AttemptRecorder::Current();
    return recorder && recorder->playing();
}

}  // namespace

void HintControls::Awake() {
    AttemptCalls::Of(runtime()).Register(AttemptCall::ShowHint, *this,
                                         [this](int forLevel) { TakeHint(forLevel); });
}

void HintControls::OnDestroy() {
    AttemptCalls::Of(runtime()).Remove(*this);
}

void HintControls::AskHint() {
    if (AppLovinInitializer* ads = AppLovinInitializer::instance) {
        ads->ShowRewarded(AdReward::Hint, 0);
    } else {
        // With no ad service the hint is granted at once, for the selected level number.
        TakeHint(PrefManager::CurrentLevelNumber());
    }
}

void HintControls::TakeHint(int forLevel) {
    LevelVisit& visit = LevelVisit::Of(runtime());
    // A reward for another level than the one being visited is dropped, and a repeated one is
    // neither counted nor logged again.
    if (visit.hintTaken() || forLevel != visit.level()) return;
    visit.TakeHint();
    LogEventManager::TrackEvent("HINT_LEVEL_" + std::to_string(forLevel));
}

const std::vector<qb::Vec2>& HintControls::Solution() {
    if (!solutionRead_) {
        // Set before the read, so a failed read is not tried again on every frame and its error is
        // logged once.
        solutionRead_ = true;
        std::string error;
        const int level = GameController::gcon ? GameController::gcon->level : 0;
        if (auto points = ReferenceSolution::LinePoints(ReferenceSolution::FileOf(level), error)) {
            solution_ = std::move(*points);
        } else {
            runtime().log().Error(error + " (no hint for level " + std::to_string(level) + ")");
        }
    }
    return solution_;
}

void HintControls::LateUpdate() {
    const GameController* gcon = GameController::gcon;
    const bool playable =
        gcon && gcon->level > 0 && !gcon->levelFailed() && !Watching() && !StrokeStarted(*gcon);
    const bool taken = playable && LevelVisit::Of(runtime()).hintTaken();
    if (qb::GameObject* bulb = button.get()) {
        // Solution() is tested last, so the file is not read until the bulb could otherwise show.
        // Without a solution the bulb stays hidden and no video is offered for nothing.
        const bool shown = playable && !taken && !gcon->pausing && !Solution().empty();
        if (bulb->activeSelf() != shown) bulb->SetActive(shown);
    }
    const LevelContainter* lcon = LevelContainter::lcon;
    const bool ghostShown = taken && lcon && lcon->ObjContainter && !Solution().empty();
    if (!ghostShown) {
        if (ghost_) runtime().Destroy(&ghost_->gameObject());
        ghost_ = nullptr;
        return;
    }
    // An existing ghost is kept as it is; later changes to the look fields do not reach it.
    if (ghost_) return;
    qb::GameObject* go = runtime().CreateObject("HintGhost", &lcon->ObjContainter->transform());
    auto* ghost = go->AddComponent<HintGhost>();
    ghost->Build(Solution(), {ghostDotSpacing, ghostDotWidth, ghostColor, ghostRimColor,
                              ghostRimWidth, ghostSortingOrder});
    ghost_ = ghost;
}
