// Records every attempt of the run (the pointer as the level saw it, frame by frame) and
// plays a recorded one back in place of the player's pointer. One per runtime, installed
// as a system. An attempt runs from the level controller's creation to its destruction.
//
// A playback swaps its own pointer in after the UI has seen the player's (so buttons such
// as the speed toggle still answer the player) and swaps the player's back at the end of
// the frame: the level never sees the player's pointer while an attempt plays.
#pragma once

#include <optional>

#include "level/Attempt.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"

class GameController;

class AttemptRecorder : public qb::EngineSystem {
  public:
    /// The recorder of the current runtime, or null when none is installed.
    static AttemptRecorder* Current();

    explicit AttemptRecorder(uint64_t seed) : seed_(seed) {}

    /// A level controller was created: a new attempt begins, played back when one is
    /// queued. Called from its Awake, before anything of the attempt draws a random number.
    void Begin(GameController& controller);
    /// The attempt of `controller` was won or lost.
    void Decided(const GameController& controller, const char* outcome);
    /// The attempt of `controller` ends (its scene goes away).
    void End(const GameController& controller);

    /// What a won attempt had earned when the player chose to watch it again: its replay
    /// shows the same win panel and pays nothing twice.
    struct Won {
        int starCurrent = 0;  // stars the level had before that win
        int goldEarn = 0;     // gold the win paid
        /// Chosen from the level list (a kept win): the playback goes back there, and the
        /// selected level becomes this one again.
        bool fromLevelList = false;
        int selectedBefore = 0;
    };

    /// The next attempt that begins plays `attempt` instead of the player's pointer.
    void PlayNext(Attempt attempt, std::optional<Won> won = std::nullopt) {
        queued_ = std::move(attempt);
        queuedWon_ = won;
    }
    /// Queues the attempt of `controller` (the one in play, just won) to be watched again.
    /// False when there is none.
    bool WatchAgain(const GameController& controller);
    /// During the playback of a win chosen from its win panel: what that win had earned.
    const Won* watchedWin() const { return playback_ && won_ ? &*won_ : nullptr; }
    /// Playback speed in frames per shown frame (1 or 2); back to 1 for every playback.
    void SetSpeed(int framesPerShownFrame) { speed_ = framesPerShownFrame == 2 ? 2 : 1; }
    int speed() const { return speed_; }
    /// Frames the window runs per shown frame: the speed during a playback, else 1.
    int FramesPerShownFrame() const { return playback_ ? speed_ : 1; }
    /// True while the current attempt is a playback.
    bool playing() const { return playback_.has_value(); }
    /// During a playback: the recorded frames are all played.
    bool playbackOver() const {
        return playback_ && current_ && current_->frames > playback_->frames;
    }
    /// Seconds the next frame should simulate: the recorded time of that frame during a
    /// playback, `realSeconds` otherwise.
    float FrameSeconds(float realSeconds) const;

    /// The run's first attempt (finished or still going); null before any began.
    const Attempt* first() const;
    /// The attempt going on now, or the last one once it ended.
    const Attempt* last() const { return current_ ? &*current_ : nullptr; }
    /// How every attempt of the run came out, in order, and whether it was a playback.
    struct Outcome {
        AttemptResult result;
        bool playback = false;
    };
    std::vector<Outcome> Outcomes() const;

    /// Attempt frame: pointer recorded (and, in a playback, replaced) after the UI's turn.
    void AfterInput() override;
    /// Gives the player's pointer back and notes how the attempt stands.
    void EndFrame() override;

  private:
    void Capture();
    void Feed();
    /// The pointer in the level's own units: its exact world point when it has one, else
    /// its pixel through the camera.
    qb::Vec2 LevelUnits(const qb::Input& input) const;
    qb::Vec2 PixelOf(const AttemptPointer& p) const;
    /// The recorded point in world units, handed to the level exactly.
    static qb::Vec2 WorldOf(const AttemptPointer& p);

    uint64_t seed_;
    qb::Ref<GameController> controller_;
    std::optional<Attempt> current_;
    std::optional<Attempt> first_;
    int attempts_ = 0;  // attempts begun in this run
    std::vector<Outcome> ended_;
    bool currentIsPlayback_ = false;
    std::optional<Attempt> queued_;
    std::optional<Won> queuedWon_;
    std::optional<Attempt> playback_;
    std::optional<Won> won_;
    int speed_ = 1;
    size_t nextEvent_ = 0;
    qb::Input playerInput_;
    qb::Input playbackInput_;
    bool swapped_ = false;
    bool recordedPointer_ = false;
    bool sealed_ = false;  // chosen to be watched again: recorded no further
    qb::Vec2 lastPixel_{};
};
