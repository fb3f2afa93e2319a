/*
 * Plays a stored win from the level list and returns there afterwards. Start finds the attempt,
 * gives it to the recorder with a Won record, selects its level and loads scene 1; BackToLevelList
 * reads that record back, restores the selection and loads scene 0. The namespace keeps no state
 * of its own.
 */
#include "level/KeptWinWatch.h"

#include <string>

#include "level/AttemptRecorder.h"
#include "level/WonAttempts.h"
#include "platform/core/Runtime.h"
#include "progress/GameRules.h"
#include "progress/PrefManager.h"

namespace KeptWinWatch {

bool CanWatch(int level) {
    const WonAttempts* kept = WonAttempts::Current();
    return kept && kept->Find(level);
}

bool Start(int level) {
    AttemptRecorder* recorder = AttemptRecorder::Current();
    const WonAttempts* kept = WonAttempts::Current();
    PrefManager* pref = PrefManager::pref;
    const Attempt* attempt = kept ? kept->Find(level) : nullptr;
    if (!recorder || !pref || !attempt) {
        qb::LogError("no kept win of level " + std::to_string(level) + " to watch");
        return false;
    }
    const std::vector<int> stars = pref->GetLevelData(GameRules::MapOfLevel(level));
    const size_t entry = static_cast<size_t>(GameRules::EntryInMap(level));
    AttemptRecorder::Won won;
    // A level with no entry yet in its map's star list counts as 0 stars.
    won.starCurrent = entry < stars.size() ? stars[entry] : 0;
    won.fromLevelList = true;
    // Must be read before SetSelectedLevel below replaces it.
    won.selectedBefore = pref->CurrentLevel();
    pref->SetSelectedLevel(attempt->level);
    recorder->PlayNext(*attempt, won);
    pref->StartSequence(pref->LoadSlider(1, false, false));
    return true;
}

bool Active() {
    const AttemptRecorder* recorder = AttemptRecorder::Current();
    const AttemptRecorder::Won* won = recorder ? recorder->watchedWin() : nullptr;
    // The flag tells this playback from other watched wins.
    return won && won->fromLevelList;
}

void BackToLevelList() {
    const AttemptRecorder* recorder = AttemptRecorder::Current();
    const AttemptRecorder::Won* won = recorder ? recorder->watchedWin() : nullptr;
    PrefManager* pref = PrefManager::pref;
    if (!won || !won->fromLevelList || !pref) return;
    // Taken while the watched level is still selected; after the next line it could name another
    // level's map.
    pref->BackToMapLevels = GameRules::MapOfLevel(pref->CurrentLevel());
    if (won->selectedBefore > 0) pref->SetSelectedLevel(won->selectedBefore);
    pref->StartSequence(pref->LoadSlider(0, false, false));
}

}  // namespace KeptWinWatch
