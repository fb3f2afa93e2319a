/*
 * Runs the watching of a won attempt from the HUD, reading from AttemptRecorder whether one is
 * playing and how fast. Start sets the bar and buttons once, while the speed label follows each
 * toggle. Both the back button and LateUpdate leave through BackToList, which does nothing unless
 * a kept win is being watched.
 */
#include "level/ReplayControls.h"

#include "level/AttemptRecorder.h"
#include "level/GameController.h"
#include "level/KeptWinWatch.h"
#include "platform/ui/Text.h"
#include "progress/PrefManager.h"

void ReplayControls::Start() {
    const AttemptRecorder* recorder = AttemptRecorder::Current();
    const bool watching = recorder && recorder->playing();
    if (bar) bar->SetActive(watching);
    for (const auto& button : hideWhileWatching) {
        if (button && watching) button->SetActive(false);
    }
    if (backButton) backButton->SetActive(watching && KeptWinWatch::Active());
    ShowSpeed();
}

void ReplayControls::BackToList() {
    if (!leaving_ && KeptWinWatch::Active()) {
        // LateUpdate can ask again on each frame until the scene is gone; the flag lets the return
        // start only once.
        leaving_ = true;
        KeptWinWatch::BackToLevelList();
    }
}

void ReplayControls::LateUpdate() {
    const AttemptRecorder* recorder = AttemptRecorder::Current();
    const GameController* gcon = GameController::gcon;
    // After a win the return is left to UIController::WinLevel, which makes it once the badge has
    // had its time.
    if (recorder && recorder->playbackOver() && gcon && !gcon->victory && !gcon->pausing)
        BackToList();
}

void ReplayControls::Watch() {
    AttemptRecorder* recorder = AttemptRecorder::Current();
    const GameController* gcon = GameController::gcon;
    PrefManager* pref = PrefManager::pref;
    if (!recorder || !gcon || !gcon->victory || !pref) return;
    if (!recorder->WatchAgain(*gcon)) return;
    // The level scene is loaded anew; the store outlives it, so the switch runs on it.
    pref->StartSequence(pref->LoadSlider(1, false, false));
}

void ReplayControls::ToggleSpeed() {
    AttemptRecorder* recorder = AttemptRecorder::Current();
    if (!recorder) return;
    recorder->SetSpeed(recorder->speed() == 2 ? 1 : 2);
    ShowSpeed();
}

void ReplayControls::ShowSpeed() {
    const AttemptRecorder* recorder = AttemptRecorder::Current();
    if (speedLabel) speedLabel->text = recorder && recorder->speed() == 2 ? "1x" : "2x";
}
