// The level controller: the record of the level in play (flags, lists, tuning values) that
// every gameplay component reads through `gcon`, and the phases of one attempt.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class DrawingManager;
class PushMachine;
class ChangeDogFace;

class GameController : public qb::Component {
  public:
    /// The controller of the current level scene; null when none exists.
    static GameController* gcon;

    qb::Ref<DrawingManager> drawTool;
    std::vector<qb::Ref<qb::GameObject>> targets;
    std::vector<qb::Ref<qb::GameObject>> Enemies;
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

    /// On creation: registers as `gcon` and opens the preparation phase.
    void Awake() override;
    /// When destroyed: clears `gcon` if it still points here. Must not start sequences.
    void OnDestroy() override;
    /// Every physics step: the preparation count-down. Must not wait or block.
    void FixedUpdate() override;

    /// Starts the attack once the first line is finished.
    void StartGame();
};
