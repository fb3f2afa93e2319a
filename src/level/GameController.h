// The level controller: the record of the level in play (flags, lists, tuning values) that
// every gameplay component reads through `gcon`, and the phases of one attempt: build,
// preparation, drawing, attack, win or loss, tear-down and reload.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

class BeeController2;
class DrawingManager;
class PushMachine;
class ChangeDogFace;

class GameController : public qb::Component {
  public:
    /// The controller of the current level scene; null when none exists.
    static GameController* gcon;

    qb::Ref<DrawingManager> drawTool;
    std::vector<qb::Ref<qb::GameObject>> targets;  // the dogs
    std::vector<qb::Ref<qb::GameObject>> Enemies;  // the ordinary bees
    qb::Ref<BeeController2> leader;  // the King the swarm follows once it has left; or none
    std::vector<qb::Ref<PushMachine>> machines;
    float _Gravity = 0.0f;
    float _BeeSpeed = 0.0f;
    /// Finished lines of this level; an entry stays even when its line object is gone.
    std::vector<qb::Ref<qb::GameObject>> DrewLines;
    bool playing = false;
    bool victory = false;
    bool pausing = false;
    bool prepare = false;
    float _setTime = 10.0f;
    qb::Ref<ChangeDogFace> changeFace;
    float timeLeft = 0.0f;
    float timeCD = 0.25f;
    int level = 0;
    int goldEarn = 0;
    int starGet = 0;
    int starCurrent = 0;
    float sizeDog = 0.0f;
    int DogSkin = 0;

    /// On creation: registers as `gcon` (and as the answer to restored-star rewards) and
    /// opens the preparation phase.
    void Awake() override;
    /// First frame: the "PLAY_LEVEL_" event, then builds the level. Other components'
    /// Start may not have run yet.
    void Start() override;
    /// Every physics step: the preparation count-down and the attack timer. Never waits.
    void FixedUpdate() override;
    /// When destroyed: clears `gcon` if it still points here and takes back its
    /// registrations. Must not start sequences.
    void OnDestroy() override;

    /// Builds the level of the selected level number (on the first frame).
    void CreateLevel();
    /// Starts the attack once the first line is finished.
    void StartGame();
    /// Releases the bees of one hive 0.3 s apart (real time). Not owned by any component:
    /// it ends quietly once the hive is gone.
    static qb::Sequence StartAttackAsync(qb::Ref<qb::GameObject> beeBox);
    /// Time is up: a swimming dog loses the level, otherwise it is won.
    void CheckWinGame();
    /// A dog died; ignored unless the attack is running.
    void LoseGame();
    void WinGame();
    /// Stops everything that moves or attacks.
    void EndGame();
    /// Stores `starGet` for the current level unless it is worse than `starCurrent`.
    void saveLevelStar();
    /// The reward that restores a lost star was earned.
    void EarnStarLost();
    /// Tears the level down and reloads the level scene; run it as a timed sequence. After
    /// a loss that makes the player stuck (GameRules::kLossesBeforeSkip in a row) it opens
    /// the loss panel instead, which reloads or skips.
    qb::Sequence ResetGame(bool isLose);
    /// Tears the level down and loads the level scene again at once; no interstitial after
    /// a loss.
    void Reload(bool afterLoss);
    /// Whether this lost attempt's panel offers to skip the level.
    bool SkipOffered() const;

    /// True when CreateLevel could not build the layout (the level is not playable).
    bool levelFailed() const { return levelFailed_; }

  private:
    /// A restored-star reward for `forLevel`: this attempt's own win shows it as usual; one
    /// that outlived the attempt it was for is still kept for its level.
    void TakeStarReward(int forLevel);
    /// The attempt was lost: its records, and once the visit's losses in a row.
    void RecordLoss();

    bool levelFailed_ = false;
    bool lossCounted_ = false;
};
