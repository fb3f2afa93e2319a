// Watching a level's kept win (the last won attempt the store keeps) from the level list:
// it plays in the level scene like the win panel's Replay, with the player's pointer shut
// out, and goes back to the level list when the win is shown (or the recording is over),
// leaving the selected level as it was.
#pragma once

namespace KeptWinWatch {

/// Whether the store keeps a win of `level` to watch.
bool CanWatch(int level);
/// Plays the kept win of `level`; false (with a log line) when none is kept.
bool Start(int level);
/// True while a kept win chosen from the level list plays.
bool Active();
/// Ends it: the selected level as before and the level list of the level's map.
void BackToLevelList();

}  // namespace KeptWinWatch
