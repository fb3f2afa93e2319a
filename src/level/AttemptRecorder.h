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

    /// The next attempt that begins plays `attempt` instead of the player's pointer.
    void PlayNext(Attempt attempt) { queued_ = std::move(attempt); }
    /// True while the current attempt is a playback.
    bool playing() const { return playback_.has_value(); }
    /// Seconds the next frame should simulate: the recorded time of that frame during a
    /// playback, `realSeconds` otherwise.
    float FrameSeconds(float realSeconds) const;

    /// The run's first attempt (finished or still going); null before any began.
    const Attempt* first() const;
    /// The attempt going on now, or the last one once it ended.
    const Attempt* last() const { return current_ ? &*current_ : nullptr; }

    /// Attempt frame: pointer recorded (and, in a playback, replaced) after the UI's turn.
    void AfterInput() override;
    /// Gives the player's pointer back and notes how the attempt stands.
    void EndFrame() override;

  private:
    void Capture();
    void Feed();
    qb::Vec2 LevelUnits(qb::Vec2 pixel) const;
    qb::Vec2 PixelOf(const AttemptPointer& p) const;

    uint64_t seed_;
    qb::Ref<GameController> controller_;
    std::optional<Attempt> current_;
    std::optional<Attempt> first_;
    int attempts_ = 0;  // attempts begun in this run
    std::optional<Attempt> queued_;
    std::optional<Attempt> playback_;
    size_t nextEvent_ = 0;
    qb::Input playerInput_;
    qb::Input playbackInput_;
    bool swapped_ = false;
    bool recordedPointer_ = false;
    qb::Vec2 lastPixel_{};
};
