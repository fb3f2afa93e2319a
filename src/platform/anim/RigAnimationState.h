// The tracks of one rig instance: what plays on each track, what is queued after it, and
// the completion events. Tracks apply in index order on top of the setup pose, so a
// higher track overrides exactly the properties its animation keys.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/RigData.h"
#include "platform/anim/RigSkeleton.h"

namespace qb {

/// One animation set or queued on a track. Owned by the state; a pointer to it stays
/// valid until the entry leaves its track (replaced, cleared or the rig reloaded), so
/// use it right away and do not keep it across frames.
class RigTrackEntry {
  public:
    const std::string& animationName() const { return animation_->name; }
    const RigAnimation& animation() const { return *animation_; }
    bool loop() const { return loop_; }
    int track() const { return track_; }
    /// Seconds since the entry started; negative while it waits out its delay.
    double trackTime() const { return time_; }
    /// Where in the animation it is: wrapped for a looping entry, held at the end otherwise.
    float animationTime() const;
    /// A non-looping entry that has reached its end (it keeps showing its last pose).
    bool complete() const { return complete_; }
    int loopsCompleted() const { return loops_; }

    /// Runs each time the entry reaches its end: once for a non-looping entry, at the end
    /// of every pass for a looping one. It runs after the rig's time advanced and before
    /// the pose is applied; it may set or clear animations and reload the rig.
    std::function<void()> Complete;

  private:
    friend class RigAnimationState;
    uint64_t id_ = 0;
    const RigAnimation* animation_ = nullptr;
    bool loop_ = false;
    int track_ = 0;
    double time_ = 0;
    double startAt_ = 0;  // on the previous entry's clock, for a queued entry
    int loops_ = 0;
    bool complete_ = false;
};

class RigAnimationState {
  public:
    struct CompleteEvent {
        int track;
        uint64_t entry;
        std::string animation;
        std::function<void()> callback;
    };

    /// Replaces what plays on the track (the queue is dropped); starts at time 0.
    RigTrackEntry* SetAnimation(int track, const RigAnimation& animation, bool loop);
    /// Queues the animation to start `delay` seconds after the last entry of the track
    /// ends (a looping entry ends with its current pass). On an empty track it starts
    /// after `delay` seconds.
    RigTrackEntry* AddAnimation(int track, const RigAnimation& animation, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();

    RigTrackEntry* GetCurrent(int track) const;
    /// The last queued entry of the track, or its current one when nothing is queued.
    RigTrackEntry* GetLast(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }
    /// True when the entry was replaced or cleared by a call since the last Update (its
    /// pending completion must then not run).
    bool WasDiscarded(uint64_t entryId) const;

    /// Advances every track; completion events are appended for the caller to run.
    void Update(double dt, std::vector<CompleteEvent>& events);
    /// Poses the skeleton: setup pose, then each track in order.
    void Apply(RigSkeleton& skeleton) const;

  private:
    struct Track {
        std::unique_ptr<RigTrackEntry> current;
        std::deque<std::unique_ptr<RigTrackEntry>> queue;
    };
    Track& TrackAt(int track);
    std::unique_ptr<RigTrackEntry> MakeEntry(int track, const RigAnimation& a, bool loop);
    static void Advance(Track& t, double dt, std::vector<CompleteEvent>& events);
    void Discard(const Track& t);

    std::vector<Track> tracks_;
    std::vector<uint64_t> discarded_;
    uint64_t nextId_ = 1;
};

}  // namespace qb
