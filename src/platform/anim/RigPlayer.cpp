/*
 * Ties a rig's data, tracks and skeleton together and leaves the visible parts to the subclass
 * through BuildParts, ApplyPose and DestroyParts. The rig is built once, on Awake or on the first
 * call that needs it. After that each Tick advances the tracks, runs the completion events and
 * then poses, so an animation started by a callback already shows in the same frame.
 */
#include "platform/anim/RigPlayer.h"

#include "platform/core/Runtime.h"

namespace qb {

void RigPlayer::EnsureBuilt() {
    // Game code may call in before this component's Awake (a sibling's Awake, a template
    // builder): build from the fields as they are then.
    if (!built_) Build();
}

RigSkeleton& RigPlayer::Skeleton() {
    EnsureBuilt();
    return skeleton_;
}

// An empty name gives null without an error, so SetAnimation with "" is a quiet way to stop a
// track.
const RigAnimation* RigPlayer::Find(int track, const std::string& name) {
    EnsureBuilt();
    if (track < 0) {
        runtime().log().Error("Rig track must be 0 or more, got " + std::to_string(track));
        return nullptr;
    }
    if (name.empty()) return nullptr;
    const RigData* d = skeleton_.data();
    const RigAnimation* a = d ? d->FindAnimation(name) : nullptr;
    if (!a) {
        runtime().log().Error("Animation not found: " + name + " (" +
                              (d ? d->file() : "no rig loaded: " + skeletonData) + ")");
    }
    return a;
}

bool RigPlayer::SetAnimation(int track, const std::string& name, bool loopIt) {
    const RigAnimation* a = Find(track, name);
    if (!a) {
        state_.ClearTrack(track);
        return false;
    }
    state_.SetAnimation(track, *a, loopIt);
    return true;
}

bool RigPlayer::AddAnimation(int track, const std::string& name, bool loopIt, float delay) {
    const RigAnimation* a = Find(track, name);
    if (!a) return false;
    state_.AddAnimation(track, *a, loopIt, delay);
    return true;
}

void RigPlayer::ClearTracks() {
    state_.ClearTracks();
}

void RigPlayer::ClearTrack(int track) {
    state_.ClearTrack(track);
}

std::string RigPlayer::CurrentAnimationName(int track) const {
    const RigTrackEntry* e = state_.GetCurrent(track);
    return e ? e->animationName() : std::string();
}

void RigPlayer::Reload() {
    // The tracks go first because their entries point into the rig data that the skeleton is about
    // to let go.
    state_.ClearTracks();
    DestroyParts();
    skeleton_ = RigSkeleton();
    built_ = false;
    Build();
}

void RigPlayer::Build() {
    // Set before the work, because SetAnimation below comes back through EnsureBuilt and would
    // build again. It stays set after a failed load, so the error is logged once and not on each
    // call; Reload tries again.
    built_ = true;
    if (skeletonData.empty()) return;
    std::string error;
    auto data = RigData::TryLoad(skeletonData, error);
    if (!data) {
        runtime().log().Error(error);
        return;
    }
    skeleton_ = RigSkeleton(data);
    BuildParts(*data);
    if (!animationName.empty()) SetAnimation(0, animationName, loop);
    Pose();
}

void RigPlayer::Pose() {
    state_.Apply(skeleton_);
    ApplyPose(skeleton_);
}

void RigPlayer::Tick(double dt) {
    if (!skeleton_.data()) return;
    std::vector<RigAnimationState::CompleteEvent> events;
    state_.Update(dt, events);
    // Becomes null when a callback destroys this component, so it is tested before members are
    // touched again.
    const Ref<Component> self(this);
    for (auto& e : events) {
        // A callback may have cleared or replaced later entries, or destroyed the rig.
        if (!self || state_.WasDiscarded(e.entry)) continue;
        if (e.callback) e.callback();
        // A copy: the listener may destroy this component, and with it the original.
        if (!self || !onComplete) continue;
        const auto listener = onComplete;
        listener(e.track, e.animation);
    }
    // A callback may also have reloaded the rig and left it without data.
    if (!self || !skeleton_.data()) return;
    Pose();
}

void RigPlayer::Awake() {
    EnsureBuilt();
}

void RigPlayer::LateUpdate() {
    const Clock& c = runtime().clock();
    // The two scales multiply: a delta of 0.02 s at timeScale 0.5 advances the rig by 0.01 s.
    Tick(static_cast<double>(unscaledTime ? c.unscaledDeltaTime : c.deltaTime) * timeScale);
}

}  // namespace qb
