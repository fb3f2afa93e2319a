/*
 * Plays rig animations on numbered tracks, each with a current entry and a queue of followers.
 * Setting, adding and clearing change the entries, Update moves their time, collects completion
 * events and hands over to followers, and Apply writes the pose for the times reached into a
 * skeleton. Apply moves no time, so Update has to run first for the pose to advance. Ids of
 * entries thrown away are kept until the next Update, so a collected event can be checked against
 * them.
 */
#include "platform/anim/RigAnimationState.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {
// An update that crosses more loop ends than this reports only these (a stalled frame
// on a very short looping animation must not flood the callbacks).
constexpr int kMaxLoopEventsPerUpdate = 16;

// A looping animation of zero length counts as a one-shot; otherwise the lap loop in Advance would
// never end.
bool Loops(const RigTrackEntry& e) {
    return e.loop() && e.animation().duration > 0;
}
}  // namespace

// With a duration of 2 and time_ at 5, a looping entry gives 1 and a one-shot holds at 2. Negative
// time, an entry still waiting for its delay, gives 0.
float RigTrackEntry::animationTime() const {
    const double d = animation_->duration;
    if (time_ <= 0) return 0.0f;
    if (loop_ && d > 0) return static_cast<float>(std::fmod(time_, d));
    return static_cast<float>(std::min(time_, d));
}

// Grows the list on demand: asking for track 3 first also creates 0 to 2, without a current entry.
// track must be 0 or more.
RigAnimationState::Track& RigAnimationState::TrackAt(int track) {
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(static_cast<size_t>(track) + 1);
    return tracks_[static_cast<size_t>(track)];
}

std::unique_ptr<RigTrackEntry> RigAnimationState::MakeEntry(int track, const RigAnimation& a,
                                                            bool loop) {
    auto e = std::make_unique<RigTrackEntry>();
    e->id_ = nextId_++;
    // Kept by address, so the animation must outlive the entry.
    e->animation_ = &a;
    e->loop_ = loop;
    e->track_ = track;
    return e;
}

RigTrackEntry* RigAnimationState::SetAnimation(int track, const RigAnimation& animation,
                                               bool loop) {
    Track& t = TrackAt(track);
    // Must come before the queue and current are replaced, since it reads their ids.
    Discard(t);
    t.queue.clear();
    t.current = MakeEntry(track, animation, loop);
    return t.current.get();
}

RigTrackEntry* RigAnimationState::AddAnimation(int track, const RigAnimation& animation, bool loop,
                                               float delay) {
    Track& t = TrackAt(track);
    const double wait = std::max(0.0f, delay);
    auto e = MakeEntry(track, animation, loop);
    RigTrackEntry* raw = e.get();
    if (!t.current) {
        // Negative time is the countdown: a delay of 0.5 starts at -0.5, and until it reaches 0
        // Advance reports nothing and Apply skips the entry.
        e->time_ = -wait;
        t.current = std::move(e);
        return raw;
    }
    const RigTrackEntry& prev = t.queue.empty() ? *t.current : *t.queue.back();
    const double d = prev.animation().duration;
    double end = d;  // a queued predecessor: one pass from its own start
    // A predecessor already running is followed at the end of its present lap: duration 2 at time
    // 5 gives (2 + 1) * 2 = 6. A one-shot that has passed its end gives its present time, so the
    // wait counts from now.
    if (&prev == t.current.get() && prev.time_ > 0) {
        end = Loops(prev) ? (std::floor(prev.time_ / d) + 1) * d : std::max(d, prev.time_);
    }
    // Measured on the predecessor's clock, which is what Advance compares it with.
    e->startAt_ = end + wait;
    t.queue.push_back(std::move(e));
    return raw;
}

void RigAnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    Discard(tracks_[static_cast<size_t>(track)]);
    // The slot is emptied rather than erased, so the other tracks keep their numbers.
    tracks_[static_cast<size_t>(track)] = Track{};
}

void RigAnimationState::ClearTracks() {
    for (const Track& t : tracks_)
        Discard(t);
    tracks_.clear();
}

// Notes ids instead of pointers, because the callers free the entries right afterwards. Entries
// that hand over normally in Advance are not noted.
void RigAnimationState::Discard(const Track& t) {
    if (t.current) discarded_.push_back(t.current->id_);
    for (const auto& q : t.queue)
        discarded_.push_back(q->id_);
}

RigTrackEntry* RigAnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<size_t>(track)].current.get();
}

// The entry that the next AddAnimation on this track would follow.
RigTrackEntry* RigAnimationState::GetLast(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    const Track& t = tracks_[static_cast<size_t>(track)];
    return t.queue.empty() ? t.current.get() : t.queue.back().get();
}

bool RigAnimationState::WasDiscarded(uint64_t entryId) const {
    return std::find(discarded_.begin(), discarded_.end(), entryId) != discarded_.end();
}

// Events are appended to the caller's list, not called back, so tracks are not changed while being
// walked. If handling one event replaces an entry that a later event belongs to, WasDiscarded
// tells so until the next Update.
void RigAnimationState::Update(double dt, std::vector<CompleteEvent>& events) {
    discarded_.clear();
    for (Track& t : tracks_)
        Advance(t, dt, events);
}

void RigAnimationState::Advance(Track& t, double dt, std::vector<CompleteEvent>& events) {
    if (!t.current) return;
    t.current->time_ += dt;
    for (;;) {
        RigTrackEntry& cur = *t.current;
        if (cur.time_ < 0) return;  // still waiting for its delay
        auto report = [&] {
            events.push_back({cur.track_, cur.id_, cur.animation_->name, cur.Complete});
        };
        const double d = cur.animation_->duration;
        if (Loops(cur)) {
            int reported = 0;
            // time_ keeps growing over the laps, so it stays comparable with startAt_. With d 0.5,
            // loops_ 0 and time_ 1.6 this reports three laps. Counting goes on past the report
            // cap, so loops_ stays right.
            while (cur.time_ >= (cur.loops_ + 1) * d) {
                ++cur.loops_;
                if (reported++ < kMaxLoopEventsPerUpdate) report();
            }
        } else if (!cur.complete_ && cur.time_ >= d) {
            // The entry stays current after its end, so the flag keeps it from reporting again on
            // later updates.
            cur.complete_ = true;
            ++cur.loops_;
            report();
        }
        if (t.queue.empty() || cur.time_ < t.queue.front()->startAt_) return;
        // Read before the move, which frees the entry cur refers to. With startAt_ 2 and time_ 2.1
        // the follower begins at 0.1, and the next pass lets a very short one finish and hand over
        // in the same update.
        const double carry = cur.time_ - t.queue.front()->startAt_;
        t.current = std::move(t.queue.front());
        t.queue.pop_front();
        t.current->time_ = carry;
    }
}

void RigAnimationState::Apply(RigSkeleton& skeleton) const {
    // Starting from the setup pose lets properties that are no longer keyed fall back, and keeps
    // repeated calls from adding up.
    skeleton.SetToSetupPose();
    const RigData* data = skeleton.data();
    if (!data) return;
    auto& pose = skeleton.parts();
    const auto& setup = data->parts();
    // Tracks are not blended: where two key the same property of a part, the higher number wins.
    for (const Track& t : tracks_) {
        const RigTrackEntry* e = t.current.get();
        if (!e || e->time_ < 0) continue;
        const float time = e->animationTime();
        for (const RigTimeline& line : e->animation_->timelines) {
            RigPartPose& p = pose[static_cast<size_t>(line.part)];
            const RigPart& s = setup[static_cast<size_t>(line.part)];
            switch (line.property) {
                case RigProperty::Rotation:
                    // Rotation, x and y are offsets from the setup pose, while scale, alpha and
                    // sprite replace it.
                    p.rotation = s.rotation + line.curve.Sample(time);
                    break;
                case RigProperty::X:
                    p.x = s.x + line.curve.Sample(time);
                    break;
                case RigProperty::Y:
                    p.y = s.y + line.curve.Sample(time);
                    break;
                case RigProperty::ScaleX:
                    p.scaleX = line.curve.Sample(time);
                    break;
                case RigProperty::ScaleY:
                    p.scaleY = line.curve.Sample(time);
                    break;
                case RigProperty::Alpha:
                    p.alpha = line.curve.Sample(time);
                    break;
                case RigProperty::Sprite:
                    p.sprite = static_cast<int>(line.curve.Step(time));
                    break;
            }
        }
    }
    // Runs after the last timeline, when the local values of all parts are final.
    skeleton.UpdateWorld();
}

}  // namespace qb
