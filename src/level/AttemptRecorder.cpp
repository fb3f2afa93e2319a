/*
 * Keeps a record of the attempt in play and, when one is queued, feeds the level a recorded
 * pointer instead of the player's. Begin opens the record and takes over the queued attempt;
 * AfterInput counts the frame, swaps the input and records what the level will see; EndFrame swaps
 * back and captures the result; End files it. Playbacks go through the same recording path, so
 * they too have a result. Decided, End and WatchAgain ignore a controller that is not the current
 * one.
 */
#include "level/AttemptRecorder.h"

#include "characters/DogController.h"
#include "drawing/DrawingManager.h"
#include "level/CustomLevel.h"
#include "level/GameController.h"
#include "level/LevelContainter.h"
#include "level/WonAttempts.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace {
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
}  // namespace

AttemptRecorder* AttemptRecorder::Current() {
    qb::Runtime* rt = qb::Runtime::Current();
    return rt ? rt->GetSystem<AttemptRecorder>() : nullptr;
}

const Attempt* AttemptRecorder::first() const {
    // The first attempt lives in current_ until a second one begins; only then does Begin copy it
    // to first_.
    if (attempts_ == 1 && current_) return &*current_;
    return first_ ? &*first_ : nullptr;
}

void AttemptRecorder::Begin(GameController& controller) {
    qb::Runtime& rt = controller.runtime();
    if (current_ && attempts_ == 1) first_ = current_;
    ++attempts_;
    controller_ = qb::Ref<GameController>(&controller);
    playback_.reset();
    won_.reset();
    speed_ = 1;
    if (queued_) {
        playback_ = std::move(queued_);
        won_ = queuedWon_;
        queued_.reset();
        queuedWon_.reset();
        // Restored before the new record reads the random state and step lag below, so a
        // playback's own record starts from the same state as the original.
        rt.random().Restore(playback_->random);
        rt.SetFixedStepLag(playback_->stepLag);
        nextEvent_ = 0;
        playbackInput_ = qb::Input{};
    }
    currentIsPlayback_ = playback_.has_value();
    current_ = Attempt{};
    current_->level = playback_ ? playback_->level : 0;
    current_->seed = playback_ ? playback_->seed : seed_;
    current_->random = rt.random().state();
    current_->screen = qb::Screen::size();
    current_->startFrame = int(rt.clock().frameCount);
    current_->stepLag = rt.fixedStepLag();
    recordedPointer_ = false;
    sealed_ = false;
}

void AttemptRecorder::Decided(const GameController& controller, const char* outcome) {
    // The first outcome stands: once it is no longer "none", a later call changes nothing.
    if (current_ && controller_.get() == &controller && current_->result.outcome == "none")
        current_->result.outcome = outcome;
}

void AttemptRecorder::End(const GameController& controller) {
    if (controller_.get() != &controller) return;
    Capture();
    ended_.push_back({current_->result, currentIsPlayback_});
    // A level of no map keeps no attempt: the kept ones are by map level.
    if (current_->result.outcome == "win" && !currentIsPlayback_ && !CustomLevel::Current()) {
        if (WonAttempts* won = WonAttempts::Current()) won->Save(*current_);
    }
    // Outcomes adds the current attempt only while a controller is set, so clearing it keeps the
    // attempt just filed from being listed twice.
    controller_ = nullptr;
    playback_.reset();
}

std::vector<AttemptRecorder::Outcome> AttemptRecorder::Outcomes() const {
    std::vector<Outcome> all = ended_;
    if (current_ && controller_) all.push_back({current_->result, currentIsPlayback_});
    return all;
}

bool AttemptRecorder::WatchAgain(const GameController& controller) {
    if (!current_ || controller_.get() != &controller) return false;
    // Must come before sealing, because Capture does nothing once sealed_ is set.
    Capture();
    // The attempt watched is the attempt as it stands now: the frames its scene still runs
    // until the replay loads are not part of it, so its record stops here.
    sealed_ = true;
    // A playback watched again plays the original: its own record is the same attempt.
    Attempt again = playback_ ? *playback_ : *current_;
    // Watching a playback again passes on the win it already carried; otherwise the figures come
    // from the controller.
    const Won won = won_ ? *won_ : Won{controller.starCurrent, controller.goldEarn};
    PlayNext(std::move(again), won);
    return true;
}

float AttemptRecorder::FrameSeconds(float realSeconds) const {
    if (!playback_) return realSeconds;
    // The frame about to run is attempt frame current_->frames + 1.
    const size_t index = current_ ? size_t(current_->frames) : 0;
    // A recording without frame times, as a headless run makes, plays at a fixed 1/60 second.
    if (playback_->frameSeconds.empty()) return kHeadlessFrameSeconds;
    // Frame n has its time at index n - 1: with 0 frames counted, frame 1 reads index 0. Past the
    // end of the recording the real time is used.
    return index < playback_->frameSeconds.size() ? playback_->frameSeconds[index] : realSeconds;
}

qb::Vec2 AttemptRecorder::LevelUnits(const qb::Input& input) const {
    const qb::Camera* camera = qb::Camera::main();
    const qb::Vec2 pixel = input.pointerPosition();
    if (!camera && !input.pointerWorld()) return pixel;
    qb::Vec2 world = input.pointerWorld() ? *input.pointerWorld()
                                          : camera->ScreenToWorldPoint(qb::Vec3(pixel, 0.0f)).xy();
    // Kept relative to the object container when there is one, so WorldOf can turn the point back
    // through the container's transform at playback, even if that transform differs by then.
    const LevelContainter* level = LevelContainter::lcon;
    if (level && level->ObjContainter)
        world = level->ObjContainter->transform().InverseTransformPoint(world);
    return world;
}

qb::Vec2 AttemptRecorder::WorldOf(const AttemptPointer& p) {
    const LevelContainter* level = LevelContainter::lcon;
    if (level && level->ObjContainter)
        return level->ObjContainter->transform().TransformPoint(p.world);
    return p.world;
}

qb::Vec2 AttemptRecorder::PixelOf(const AttemptPointer& p) const {
    // On the recorded screen the very pixels.
    if (playback_->screen == qb::Screen::size()) return p.pixel;
    // On another screen size the pixel is computed from the recorded level point through the
    // present camera; without a camera the recorded pixel has to do.
    const qb::Camera* camera = qb::Camera::main();
    if (!camera) return p.pixel;
    return camera->WorldToScreenPoint(qb::Vec3(WorldOf(p))).xy();
}

void AttemptRecorder::Feed() {
    playbackInput_.BeginFrame();
    const int frame = current_->frames;
    const std::vector<AttemptPointer>& events = playback_->pointer;
    // Events are read in recorded order and several may share a frame. With 12 frames counted, the
    // unread events of frames up to 12 are delivered now.
    while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame) {
        const AttemptPointer& e = events[nextEvent_++];
        // The level gets the recorded point itself, the UI the pixel.
        const qb::Vec2 at = PixelOf(e);
        const qb::Vec2 world = WorldOf(e);
        switch (e.kind) {
            case AttemptPointer::Kind::Down:
                playbackInput_.PointerDown(at, world);
                break;
            case AttemptPointer::Kind::Move:
                playbackInput_.PointerMove(at, world);
                break;
            case AttemptPointer::Kind::Up:
                playbackInput_.PointerUp(at, world);
                break;
        }
    }
}

void AttemptRecorder::AfterInput() {
    if (!current_ || !controller_) return;
    qb::Runtime& rt = controller_->runtime();
    // Counted before feeding and recording, so the first frame is 1 in both.
    if (!sealed_) ++current_->frames;
    if (playback_) {
        playerInput_ = rt.input();
        Feed();
        rt.input() = playbackInput_;
        swapped_ = true;
    }
    if (sealed_) return;
    if (!rt.headless || (playback_ && !playback_->frameSeconds.empty()))
        current_->frameSeconds.push_back(rt.clock().unscaledDeltaTime);
    // What the level sees of the pointer: presses the UI claimed never reach it.
    const qb::Input& input = rt.input();
    const qb::Vec2 pixel = input.pointerPosition();
    const bool game = !input.pressOnUi();
    auto record = [&](AttemptPointer::Kind kind) {
        current_->pointer.push_back({current_->frames, kind, pixel, LevelUnits(input)});
        lastPixel_ = pixel;
        recordedPointer_ = true;
    };
    if (input.rawDown() && game) record(AttemptPointer::Kind::Down);
    // A press at (10, 10) stores Down alone, since record has already set lastPixel_; a later
    // release at (20, 20), reached in that same frame, stores Move and then Up.
    if (!recordedPointer_ || pixel != lastPixel_) record(AttemptPointer::Kind::Move);
    if (input.rawUp() && game) record(AttemptPointer::Kind::Up);
}

void AttemptRecorder::EndFrame() {
    if (swapped_) {
        if (controller_) controller_->runtime().input() = playerInput_;
        swapped_ = false;
    }
    Capture();
}

void AttemptRecorder::Capture() {
    GameController* gcon = controller_.get();
    if (!current_ || !gcon || sealed_) return;
    // A playback's result is taken on the frame its recording ended, to compare with it.
    if (playback_ && current_->frames > playback_->frames) return;
    current_->level = gcon->level;
    AttemptResult& r = current_->result;
    r.stars = gcon->starGet;
    r.lineLength = gcon->drawTool ? gcon->drawTool->lineLength : 0.0f;
    r.dogs.clear();
    for (const auto& dog : gcon->targets) {
        if (dog) r.dogs.push_back(dog->transform().position().xy());
    }
}
