// What the headless report says about a run's level play: the first attempt of the run
// (the level scene loaded first), frozen when that attempt's scene goes away, plus the
// checks that later attempts cannot change. One per runtime, installed as a system.
#pragma once

#include <string>
#include <vector>

#include "platform/app/Report.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"

class GameController;

class LevelRunRecord : public qb::EngineSystem {
  public:
    /// The record of the current runtime, or null when none is installed.
    static LevelRunRecord* Current();
    /// The record when `controller` plays the run's first attempt; null for later
    /// attempts and when no record is installed.
    static LevelRunRecord* For(const GameController* controller);

    /// A level controller was created: the first one of the run becomes the recorded one.
    void Begin(const GameController& controller);
    /// Copies the controller's values (while it lives, and once more when it goes).
    void Capture(const GameController& controller);

    int level = 0;
    std::string outcome = "none";  // "win", "loss" or "none"
    int stars = 0;
    float attackTime = 0.0f;
    float timeLeft = 0.0f;
    int goldEarn = 0;
    std::vector<int> bees;  // ordinary bees per hive, in hive order
    int dogs = 0;
    std::vector<std::string> panels;  // result panels in the order they were shown
    std::string levelError;           // why the layout could not be built ("" if it was)

    qb::Report::Json ToJson();

  private:
    qb::Handle owner_{};
    bool begun_ = false;
};
